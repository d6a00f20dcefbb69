#pragma once

#include <string>

#include "platform/content/Assets.h"

// A featured video of the start-up data ("data.youtuber_videos"): its id on the video service,
// its title and, once downloaded, its thumbnail.
struct YoutubeVideo {
    std::string url;
    std::string tittle;
    platform::Sprite icon;
    bool Initialized = false;

    const std::string& Url() const { return url; }
    const std::string& Tittle() const { return tittle; }
    const platform::Sprite& Icon() const { return icon; }
    void Initialize(platform::Sprite thumbnail) {
        icon = std::move(thumbnail);
        Initialized = true;
    }

    template <class V>
    void Fields(V& v) {
        v("url", url);
        v("name", tittle);
    }
};
