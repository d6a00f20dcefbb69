#pragma once

#include <string>

// The web backend's error record, read from "data" of a failure reply.
struct APIError {
    std::string message;
    int code = 0;

    template <class V>
    void Fields(V& v) {
        v("message", message);
        v("code", code);
    }
};
