/*
 * Bundles what one row shows with its callback and hands each out by reference.
 */
#pragma once

#include <functional>
#include <string>

#include "platform/content/Assets.h"

// A row of the map-choice list.
struct MapObject {
    std::string name;
    platform::Sprite icon;
    // Empty until set, and calling it while empty throws std::bad_function_call.
    std::function<void(int)> onRequestInfo;

    const std::string& Name() const { return name; }
    const platform::Sprite& Icon() const { return icon; }
    const std::function<void(int)>& OnRequestInfo() const { return onRequestInfo; }
};
