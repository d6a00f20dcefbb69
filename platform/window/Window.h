#pragma once

// Room window: the desktop window. Each frame it draws the recorded state: the world's sprite,
// line and tile-layer renderers by sorting layer and order through the main camera, then the
// interface (canvases in their order, images, texts, scroll-view masks). It turns keyboard, mouse
// and text events into the calls tests make (platform::Input, UI::PointerDown/Move/Up,
// UI::ScrollAt, the focused text field). Without it the same state is kept headless. SDL stays
// inside the window's own sources (WindowImpl.h).

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"
#include "platform/engine/Result.h"
#include "platform/input/Input.h"

namespace platform {

struct WindowOptions {
    std::string title = "arena-client";
    int width = 1280;
    int height = 720;
    // Presents in step with the display's refresh.
    bool vsync = true;
    // The software renderer: exact colours, no graphics driver needed (screenshots).
    bool software = false;
    // Opened without showing (tests under a virtual display still draw and read back).
    bool hidden = false;
    // Where DejaVuSans.ttf (and its Bold, Oblique, BoldOblique faces) are.
    std::filesystem::path fontDir = "/usr/share/fonts/truetype/dejavu";
    // Sprite name "hud/frame" is drawn from <spriteDir>/hud/frame.png when that file exists.
    std::filesystem::path spriteDir = "data/sprites";
    // Image pixels per world unit of sprite renderers drawn from their files.
    float spritePixelsPerUnit = 100;
};

// What drawing costs, measured around the draw pass (without presenting, which waits for vsync).
struct DrawStats {
    long frames = 0;
    double totalMilliseconds = 0;
    double lastMilliseconds = 0;
    double MeanMilliseconds() const { return frames ? totalMilliseconds / frames : 0; }
};

// A frame read back from the window: RGBA, rows from the top.
struct WindowPixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    // The colour at a screen point as the interface places it (pixels, y upwards).
    Color AtScreenPoint(Vector2 point) const;
};

class WindowSystem : public System {
public:
    // The stand-in colour of a sprite without an image file, before the image's own colour tints
    // it: a muted tone picked by the name, so white labels stay readable on it and neighbouring
    // stand-ins differ.
    static Color PlaceholderColor(std::string_view spriteName);
    // A display to open a window on (DISPLAY or WAYLAND_DISPLAY is set).
    static bool DisplayAvailable();
    // Opens the window and adds it to `engine` after its interface system, so the layout of a
    // frame is done before it is drawn. Fails with the reason when SDL, the window or the
    // renderer cannot start; texts are left out (with one logged warning) when the font is
    // missing.
    static Result<WindowSystem*> Open(Engine& engine, const WindowOptions& options = {});

    WindowSystem();
    ~WindowSystem() override;
    WindowSystem(const WindowSystem&) = delete;
    WindowSystem& operator=(const WindowSystem&) = delete;

    // Handles the window's events: input, resizing (the screen follows the window), closing.
    void Poll() override;
    // Draws the frame and presents it.
    void Draw() override;

    // The window was closed (or the program asked to quit).
    bool QuitRequested() const;
    // Shows a window opened hidden.
    void Show();
    const DrawStats& Stats() const;
    // The renderer drawing it, as SDL names it ("opengl", "opengles2", "software").
    std::string RendererName() const;

    // Draws the current state and reads it back.
    Result<WindowPixels> ReadPixels();
    Result<void> SavePng(const std::filesystem::path& file);
    // Resizes the window (as a person dragging its border would).
    void SetSize(int width, int height);

    // Synthetic events through SDL's own event queue, delivered by the next Poll; for tests and
    // scripted demos. Points are screen points (pixels, y upwards).
    Result<void> PushMouseButton(Vector2 screenPoint, bool down);
    Result<void> PushMouseMotion(Vector2 screenPoint);
    // The wheel at a screen point; y > 0 is away from the user.
    Result<void> PushMouseWheel(Vector2 screenPoint, Vector2 delta);
    Result<void> PushKey(KeyCode key, bool down);
    Result<void> PushText(std::string_view utf8);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
