#pragma once

// A map's parallax background set; its layers come with the arena backgrounds.
struct Background {
    template <class V>
    void Fields(V&) {}
};
