#pragma once

namespace platform {

// The size of the screen (or window) in pixels. Headless runs and tests have a fixed 1280 x 720
// unless they set another; the window backend sets the window's size.
class Screen {
public:
    static int Width();
    static int Height();
    static void SetResolution(int width, int height);
};

}  // namespace platform
