/*
 * Groups the font, sprites, title, close button and layout vectors of a popup into one record.
 * Fields presents the members to a visitor under string keys, and the const accessors read them
 * back.
 */
#pragma once

#include "platform/content/Assets.h"
#include "platform/engine/Math.h"
#include "records/FlexibleWindowSettings.h"

// The theme of the item-grid popup.
struct SelectElementSettings {
    platform::Font font;
    platform::Sprite background;
    platform::Sprite gridElementBackgroundSprite;
    platform::Sprite gridElementFrameSprite;
    FlexibleWindowTittleSettings tittleSettings;
    FlexibleWindowButtonSettings closeButtonSettings;
    platform::Vector2 backgrondPadding{};
    platform::Vector2 scrollOffset{};

    // The returned references point into this record and must not outlive it; the two vectors are
    // returned as copies.
    const platform::Font& Font() const { return font; }
    const platform::Sprite& Background() const { return background; }
    const FlexibleWindowTittleSettings& TittleSettings() const { return tittleSettings; }
    const FlexibleWindowButtonSettings& CloseButtonSettings() const { return closeButtonSettings; }
    platform::Vector2 BackgroundPadding() const { return backgrondPadding; }
    platform::Vector2 ScrollOffset() const { return scrollOffset; }
    const platform::Sprite& GridElementBackgroundSprite() const {
        return gridElementBackgroundSprite;
    }
    const platform::Sprite& GridElementFrameSprite() const { return gridElementFrameSprite; }

    // The visitor gets the members themselves, not copies, so it may read or fill them; a new
    // member needs its own line here.
    template <class V>
    void Fields(V& v) {
        v("font", font);
        v("background", background);
        v("gridElementBackgroundSprite", gridElementBackgroundSprite);
        v("gridElementFrameSprite", gridElementFrameSprite);
        v("tittleSettings", tittleSettings);
        v("closeButtonSettings", closeButtonSettings);
        // This key follows the member's spelling, which differs from BackgroundPadding().
        v("backgrondPadding", backgrondPadding);
        v("scrollOffset", scrollOffset);
    }
};
