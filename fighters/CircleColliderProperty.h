#pragma once

// A circle collider's offset and radius.
struct CircleColliderProperty {
    float x = 0;
    float y = 0;
    float r = 0;

    template <class V>
    void Fields(V& v) {
        v("x", x);
        v("y", y);
        v("r", r);
    }
};
