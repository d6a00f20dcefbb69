#pragma once

// A transformation line of an owned server character: its kind and how many levels it has.
struct TransformationSettings {
    int Type = 0;
    int MaxTransformation = 0;

    template <class V>
    void Fields(V& v) {
        v("transformation_type", Type);
        v("max_transformation", MaxTransformation);
    }
};
