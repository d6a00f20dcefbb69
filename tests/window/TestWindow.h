#pragma once

#include <cmath>
#include <filesystem>

#include "platform/engine/Math.h"
#include "platform/window/Window.h"
#include "tests/support/TestEngine.h"

namespace testing_support {

// A window of the tests: drawn in software, no vsync, its sprite files from `spriteDir`.
inline platform::Result<platform::WindowSystem*> OpenTestWindow(
    platform::Engine& engine, int width, int height,
    const std::filesystem::path& spriteDir = SourceDataDir() / "sprites") {
    platform::WindowOptions options;
    options.width = width;
    options.height = height;
    options.software = true;
    options.vsync = false;
    options.spriteDir = spriteDir;
    return platform::WindowSystem::Open(engine, options);
}

// Two read-back colours alike within `tolerance` on each channel.
inline bool Near(platform::Color a, platform::Color b, float tolerance = 0.02f) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

}  // namespace testing_support
