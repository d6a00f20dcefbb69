#pragma once

#include <string>
#include <vector>

#include "platform/content/Assets.h"
#include "platform/engine/Math.h"
#include "records/CustomRectData.h"

struct FlexibleWindowTittleSettings {
    platform::Sprite background;
    float fontSize = 0;
    CustomRectData offset;
    CustomRectData textOffset;

    template <class V>
    void Fields(V& v) {
        v("background", background);
        v("fontSize", fontSize);
        v("offset", offset);
        v("textOffset", textOffset);
    }
};

struct FlexibleWindowButtonSettings {
    platform::Sprite background;
    CustomRectData offset;

    template <class V>
    void Fields(V& v) {
        v("background", background);
        v("offset", offset);
    }
};

struct FlexibleWindowHorizontalButtonSettings {
    platform::Sprite buttonBackground;
    platform::Vector2 offset{};
    float scrollHeight = 0;
    float buttonWidth = 0;

    template <class V>
    void Fields(V& v) {
        v("buttonBackground", buttonBackground);
        v("offset", offset);
        v("scrollHeight", scrollHeight);
        v("buttonWidth", buttonWidth);
    }
};

// One element template of the theme: `type` is the element class it makes (exact, so a class
// derived from it needs its own entry), `prefab` the template's name (key "template").
struct FlexiblePrefab {
    std::string type;
    platform::TemplateRef prefab;

    template <class V>
    void Fields(V& v) {
        v("type", type);
        v("template", prefab);
    }
};

// The theme of the shared dialog and of the list popups' footer buttons.
struct FlexibleWindowSettings {
    platform::Font font;
    float defaultTextSize = 10;
    platform::Sprite background;
    platform::Sprite horizontalButtonSprite;
    float scrollHeight = 0;
    float scrollWidthMargin = 70;
    platform::Vector2 scrollOffset{0, -10};
    FlexibleWindowTittleSettings tittleSettings;
    FlexibleWindowButtonSettings closeButtonSettings;
    FlexibleWindowHorizontalButtonSettings horizontalButtonSettings;
    // One element template per element class; the first entry of a class is the one used.
    std::vector<FlexiblePrefab> flexiblePrefabs;

    template <class V>
    void Fields(V& v) {
        v("font", font);
        v("defaultTextSize", defaultTextSize);
        v("background", background);
        v("horizontalButtonSprite", horizontalButtonSprite);
        v("scrollHeight", scrollHeight);
        v("scrollWidthMargin", scrollWidthMargin);
        v("scrollOffset", scrollOffset);
        v("tittleSettings", tittleSettings);
        v("closeButtonSettings", closeButtonSettings);
        v("horizontalButtonSettings", horizontalButtonSettings);
        v("flexiblePrefabs", flexiblePrefabs);
    }
};
