#pragma once

#include <string>

// The version record of the start-up data: `path` is the version the build must have.
struct Patch {
    std::string path;
    std::string description;

    template <class V>
    void Fields(V& v) {
        v("path", path);
        v("description", description);
    }
};

// A featured video of the start-up data; its thumbnail is downloaded by the video list.
struct YoutubeVideo {
    // The video's id on the video service.
    std::string url;
    std::string tittle;
    bool Initialized = false;

    const std::string& Url() const { return url; }
    const std::string& Tittle() const { return tittle; }

    template <class V>
    void Fields(V& v) {
        v("url", url);
        v("name", tittle);
    }
};
