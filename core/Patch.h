#pragma once

#include <string>

// The version record of the start-up data ("data.last_path"): the version the build must have
// and its text.
struct Patch {
    std::string path;
    std::string description;

    template <class V>
    void Fields(V& v) {
        v("path", path);
        v("description", description);
    }
};
