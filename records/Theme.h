/*
 * Ties a vocation to two background sprites and a list of tagged icons, exposed by const accessors
 * and visited by Fields. The lists and sprites are returned by reference, so they live only as
 * long as their Theme.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/content/Assets.h"
#include "records/CustomRectData.h"
#include "records/ItemEnums.h"

struct ThemeIconData : IconData {
    std::string tag;
    const std::string& Tag() const { return tag; }

    template <class V>
    void Fields(V& v) {
        // This Fields hides the base one, so the qualified call is needed to visit the inherited
        // members.
        IconData::Fields(v);
        v("tag", tag);
    }
};

// A look of the in-match HUD for one vocation.
struct Theme {
    ::Vocation vocation = ::Vocation::None;
    platform::Sprite button_background;
    platform::Sprite frame_background;
    std::vector<ThemeIconData> data;

    ::Vocation Vocation() const { return vocation; }
    const platform::Sprite& ButtonBackground() const { return button_background; }
    const platform::Sprite& FrameBackground() const { return frame_background; }
    const std::vector<ThemeIconData>& Data() const { return data; }

    template <class V>
    void Fields(V& v) {
        v("vocation", vocation);
        v("button_background", button_background);
        v("frame_background", frame_background);
        v("data", data);
    }
};
