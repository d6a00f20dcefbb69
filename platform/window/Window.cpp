#include "platform/window/Window.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <system_error>
#include <utility>

#include "platform/engine/Log.h"
#include "platform/engine/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/Rendering.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UI.h"
#include "platform/window/WindowImpl.h"

namespace platform {

using window_detail::Channel;

namespace {

constexpr Color kClearColor{0.08f, 0.09f, 0.11f, 1};
// Drawn label textures not used for this many frames are let go.
constexpr long kTextKeepFrames = 120;

}  // namespace

Color WindowPixels::AtScreenPoint(Vector2 point) const {
    int x = static_cast<int>(std::floor(point.x));
    int row = height - 1 - static_cast<int>(std::floor(point.y));
    if (x < 0 || x >= width || row < 0 || row >= height) return Color::Clear();
    const uint8_t* p = &rgba[(static_cast<size_t>(row) * width + x) * 4];
    return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
}

// ---- the window's state -------------------------------------------------------------------------

WindowSystem::Impl::~Impl() {
    for (auto& [text, label] : labels) label.Release();
    for (auto& [name, texture] : sprites)
        if (texture) SDL_DestroyTexture(texture);
    for (Face& f : faces) TTF_CloseFont(f.font);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    IMG_Quit();
    if (TTF_WasInit()) TTF_Quit();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    SDL_Quit();
}

void WindowSystem::Impl::SyncScreen() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) return;
    if (w == outWidth && h == outHeight && Screen::Width() == w && Screen::Height() == h) return;
    outWidth = w;
    outHeight = h;
    Screen::SetResolution(w, h);
}

SDL_Texture* WindowSystem::Impl::SpriteTexture(const std::string& name) {
    if (name.empty()) return nullptr;
    if (auto it = sprites.find(name); it != sprites.end()) return it->second;
    SDL_Texture* texture = nullptr;
    std::filesystem::path file = spriteDir / (name + ".png");
    std::error_code ec;
    // Names come from checked data, but a name must not reach outside the sprite folder.
    bool inside = name.find("..") == std::string::npos && name.front() != '/';
    if (inside && std::filesystem::is_regular_file(file, ec)) {
        texture = IMG_LoadTexture(renderer, file.string().c_str());
        if (!texture)
            Log::Warning("window: cannot load ", file.string(), ": ", IMG_GetError());
        else
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
    sprites.emplace(name, texture);
    return texture;
}

void WindowSystem::Impl::DrawScene() {
    Uint64 began = SDL_GetPerformanceCounter();
    ++frame;
    SyncScreen();
    SetClip(false, {});
    Camera* camera = Rendering::Get().MainCamera();
    Color background = camera ? camera->backgroundColor : kClearColor;
    SDL_SetRenderDrawColor(renderer, Channel(background.r), Channel(background.g),
                           Channel(background.b), 255);
    SDL_RenderClear(renderer);
    if (camera) DrawWorld(*camera);
    UISystem::Get().CollectCanvases(canvases);
    for (Canvas* canvas : canvases) Visit(canvas->gameObject, canvas, false, {});
    SetClip(false, {});
    // Drawing is batched; the flush does it now, so the time below is the whole cost.
    SDL_RenderFlush(renderer);
    if (frame % kTextKeepFrames == 0) {
        for (auto it = labels.begin(); it != labels.end();) {
            if (frame - it->second.lastFrame > kTextKeepFrames) {
                it->second.Release();
                it = labels.erase(it);
            } else {
                ++it;
            }
        }
    }
    double ms = static_cast<double>(SDL_GetPerformanceCounter() - began) * 1000.0 /
                static_cast<double>(SDL_GetPerformanceFrequency());
    stats.frames++;
    stats.totalMilliseconds += ms;
    stats.lastMilliseconds = ms;
}

// ---- the system ---------------------------------------------------------------------------------

Color WindowSystem::PlaceholderColor(std::string_view spriteName) {
    uint32_t hash = 2166136261u;  // FNV-1a: the same name gives the same tone on every run
    for (char c : spriteName) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    float hue = static_cast<float>(hash % 360) / 60.f;
    float value = 0.42f, saturation = 0.45f;
    // Hue, saturation and value to red, green and blue.
    auto channel = [&](float n) {
        float k = std::fmod(n + hue, 6.f);
        return value - value * saturation * std::max(0.f, std::min({k, 4 - k, 1.f}));
    };
    return {channel(5), channel(3), channel(1), 1};
}

bool WindowSystem::DisplayAvailable() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

WindowSystem::WindowSystem() = default;
WindowSystem::~WindowSystem() = default;

namespace {

// The display variables that are set, as "DISPLAY=:1" (both joined when both are).
std::string DisplayNames() {
    std::string names;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* value = std::getenv(name); value && *value)
            names += (names.empty() ? "" : " and ") + std::string(name) + "=" + value;
    return names;
}

// SDL_VIDEODRIVER (a comma-separated list) names this driver.
bool DriverAskedFor(const char* driver) {
    const char* wanted = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (!wanted) return false;
    std::string list = wanted;
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(',', start);
        if (end == std::string::npos) end = list.size();
        if (SDL_strcasecmp(list.substr(start, end - start).c_str(), driver) == 0) return true;
        start = end + 1;
    }
    return false;
}

// The renderer will draw through OpenGL: no other renderer is asked for by name (the player,
// or the tests, may ask SDL for one).
bool RendererUsesOpenGl() {
    const char* wanted = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    return !wanted || !*wanted || SDL_strncasecmp(wanted, "opengl", 6) == 0;
}

}  // namespace

Result<WindowSystem*> WindowSystem::Open(Engine& engine, const WindowOptions& options) {
    if (!DisplayAvailable()) return Error{"no display (DISPLAY and WAYLAND_DISPLAY are unset)"};
    // The program handles its own stop signals.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // In software the frame goes to the window as it is, not through a graphics driver.
    if (options.software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // The drawing needs no shader program of the renderer's own (they serve video textures):
    // without them the graphics context is made without compiling any.
    SDL_SetHint(SDL_HINT_RENDER_OPENGL_SHADERS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return Error{std::string("cannot start the video system: ") + SDL_GetError()};
    // When no display server answers, SDL falls back to a driver without a screen: a window
    // there is one nobody sees. That is no display, unless that driver was asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver &&
        (SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0) &&
        !DriverAskedFor(driver)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return Error{"no display (no display server answers at " + DisplayNames() + ")"};
    }
    auto impl = std::make_unique<Impl>();
    impl->fontDir = options.fontDir;
    impl->spriteDir = options.spriteDir;
    impl->spritePixelsPerUnit = options.spritePixelsPerUnit > 0 ? options.spritePixelsPerUnit : 100;
    // Shown once its renderer is made, and made for OpenGL from the start when the renderer will
    // use it: the renderer would otherwise make the window again for its graphics context.
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    auto makeWindow = [&](Uint32 extra) {
        impl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, std::max(1, options.width),
                                        std::max(1, options.height), flags | extra);
        if (impl->window) impl->windowId = SDL_GetWindowID(impl->window);
        return impl->window != nullptr;
    };
    const Uint32 vsync = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    if (!options.software) {
        if (makeWindow(RendererUsesOpenGl() ? SDL_WINDOW_OPENGL : 0))
            impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_ACCELERATED | vsync);
        if (!impl->renderer) {
            Log::Warning("window: no accelerated renderer (", SDL_GetError(),
                         "); drawing in software");
            if (impl->window) SDL_DestroyWindow(impl->window);
            impl->window = nullptr;
        }
    }
    if (!impl->renderer) {
        if (!makeWindow(0)) return Error{std::string("cannot open the window: ") + SDL_GetError()};
        impl->renderer = SDL_CreateRenderer(impl->window, -1,
                                            SDL_RENDERER_SOFTWARE | (options.software ? vsync : 0));
    }
    if (!impl->renderer) return Error{std::string("cannot start drawing: ") + SDL_GetError()};
    if (!options.hidden) SDL_ShowWindow(impl->window);
    SDL_SetRenderDrawBlendMode(impl->renderer, SDL_BLENDMODE_BLEND);
    if (TTF_Init() != 0) Log::Warning("window: the font library did not start: ", TTF_GetError());
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0)
        Log::Warning("window: PNG images cannot be read (", IMG_GetError(),
                     "); placeholders drawn");
    impl->faces.reserve(16);
    impl->vertices.reserve(80);
    impl->indices.reserve(200);
    impl->canvases.reserve(16);
    SDL_StartTextInput();

    // Layout (the interface system's draw step) must come before this one.
    engine.GetOrAddSystem<UISystem>();
    WindowSystem* system = engine.AddSystem<WindowSystem>();
    system->impl_ = std::move(impl);
    system->impl_->SyncScreen();
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(system->impl_->renderer, &info);
    Log::Info("window: ", system->impl_->outWidth, " x ", system->impl_->outHeight, ", video ",
              driver ? driver : "?", ", renderer ", info.name ? info.name : "?",
              (info.flags & SDL_RENDERER_PRESENTVSYNC) ? ", vsync" : "");
    return system;
}

void WindowSystem::Poll() {
    if (!impl_) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) impl_->OnEvent(e);
    impl_->SyncScreen();
}

void WindowSystem::Draw() {
    if (!impl_) return;
    impl_->DrawScene();
    SDL_RenderPresent(impl_->renderer);
}

void WindowSystem::Show() {
    if (impl_ && impl_->window) SDL_ShowWindow(impl_->window);
}

bool WindowSystem::QuitRequested() const {
    return impl_ && impl_->quit;
}

std::string WindowSystem::RendererName() const {
    if (!impl_ || !impl_->renderer) return {};
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(impl_->renderer, &info) != 0 || !info.name) return {};
    return info.name;
}

const DrawStats& WindowSystem::Stats() const {
    static const DrawStats kNone;
    return impl_ ? impl_->stats : kNone;
}

Result<WindowPixels> WindowSystem::ReadPixels() {
    if (!impl_) return Error{"no window"};
    impl_->DrawScene();
    WindowPixels out;
    out.width = impl_->outWidth;
    out.height = impl_->outHeight;
    out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
    if (SDL_RenderReadPixels(impl_->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(),
                             out.width * 4) != 0)
        return Error{std::string("cannot read the window back: ") + SDL_GetError()};
    SDL_RenderPresent(impl_->renderer);
    return out;
}

Result<void> WindowSystem::SavePng(const std::filesystem::path& file) {
    auto pixels = ReadPixels();
    if (!pixels) return Error{pixels.ErrorMessage()};
    WindowPixels& p = pixels.Value();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(p.rgba.data(), p.width, p.height, 32,
                                                              p.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return Error{std::string("cannot save the frame: ") + SDL_GetError()};
    int failed = IMG_SavePNG(surface, file.string().c_str());
    SDL_FreeSurface(surface);
    if (failed) return Error{"cannot write " + file.string() + ": " + IMG_GetError()};
    return {};
}

void WindowSystem::SetSize(int width, int height) {
    if (impl_) SDL_SetWindowSize(impl_->window, std::max(1, width), std::max(1, height));
}

}  // namespace platform
