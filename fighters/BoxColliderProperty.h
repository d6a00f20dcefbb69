#pragma once

// A box collider's offset and size.
struct BoxColliderProperty {
    float x = 0;
    float y = 0;
    float sizeX = 0;
    float sizeY = 0;

    template <class V>
    void Fields(V& v) {
        v("x", x);
        v("y", y);
        v("sizeX", sizeX);
        v("sizeY", sizeY);
    }
};
