#include "platform/window/Window.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <system_error>
#include <unordered_map>
#include <utility>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Rendering.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tiles/Tilemap.h"
#include "platform/tiles/TilemapRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasRenderer.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"

namespace platform {
namespace {

constexpr Color kClearColor{0.08f, 0.09f, 0.11f, 1};
// Drawn label textures not used for this many frames are let go.
constexpr long kTextKeepFrames = 120;

Uint8 Channel(float v) {
    return static_cast<Uint8>(std::lround(Mathf::Clamp01(v) * 255.f));
}

// Keys whose SDL code differs from the game's, or that share a game key.
constexpr std::pair<SDL_Keycode, KeyCode> kKeys[] = {
    {SDLK_UP, KeyCode::UpArrow},       {SDLK_DOWN, KeyCode::DownArrow},
    {SDLK_RIGHT, KeyCode::RightArrow}, {SDLK_LEFT, KeyCode::LeftArrow},
    {SDLK_KP_ENTER, KeyCode::Return},
};

KeyCode FromSdl(SDL_Keycode sym) {
    // Letters, digits, Backspace, Tab, Return, Escape and Space share their (ASCII) codes.
    if ((sym >= SDLK_a && sym <= SDLK_z) || (sym >= SDLK_0 && sym <= SDLK_9) ||
        sym == SDLK_BACKSPACE || sym == SDLK_TAB || sym == SDLK_RETURN || sym == SDLK_ESCAPE ||
        sym == SDLK_SPACE)
        return static_cast<KeyCode>(sym);
    if (sym >= SDLK_F1 && sym <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (sym - SDLK_F1));
    for (auto [sdl, key] : kKeys)
        if (sdl == sym) return key;
    return KeyCode::None;
}

SDL_Keycode ToSdl(KeyCode key) {
    int k = static_cast<int>(key);
    if (key >= KeyCode::F1 && key <= KeyCode::F12)
        return SDLK_F1 + (k - static_cast<int>(KeyCode::F1));
    for (auto [sdl, game] : kKeys)
        if (game == key && sdl != SDLK_KP_ENTER) return sdl;
    return static_cast<SDL_Keycode>(k);
}

InputField* FocusedField(GameObject* object) {
    if (!object->IsAlive() || !object->ActiveInHierarchy()) return nullptr;
    if (auto* field = object->GetComponent<InputField>(); field && field->IsFocused()) return field;
    for (int i = 0; i < object->transform.ChildCount(); ++i)
        if (InputField* f = FocusedField(object->transform.GetChild(i)->gameObject)) return f;
    return nullptr;
}

Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

SDL_Color ToSdlColor(Color c) {
    return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
}

// How much wider each later material pass of a line is than the one before.
constexpr float kLinePassWidening = 0.6f;

// Sprites of shots and effects stand in as discs; every other sprite (fighters, tiles, props)
// as a rectangle.
bool RoundStandIn(std::string_view name) {
    return name.starts_with("techniques/") || name.starts_with("effects/");
}

bool Intersect(const Rect& a, const Rect& b, Rect& out) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width),
          y1 = std::min(a.y + a.height, b.y + b.height);
    out = {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
    return out.width > 0 && out.height > 0;
}

// A point of the unit square's border reached from `c` at `angle` (radians, y upwards).
Vector2 RayToSquare(Vector2 c, float angle) {
    Vector2 d{std::cos(angle), std::sin(angle)};
    auto reach = [](float from, float dir) {
        if (dir > 1e-6f) return (1 - from) / dir;
        if (dir < -1e-6f) return -from / dir;
        return 1e9f;
    };
    float t = std::min(reach(c.x, d.x), reach(c.y, d.y));
    return {c.x + d.x * t, c.y + d.y * t};
}

}  // namespace

Color WindowPixels::AtScreenPoint(Vector2 point) const {
    int x = static_cast<int>(std::floor(point.x));
    int row = height - 1 - static_cast<int>(std::floor(point.y));
    if (x < 0 || x >= width || row < 0 || row >= height) return Color::Clear();
    const uint8_t* p = &rgba[(static_cast<size_t>(row) * width + x) * 4];
    return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
}

struct WindowSystem::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    Uint32 windowId = 0;
    bool quit = false;
    bool fontWarned = false;
    std::filesystem::path fontDir;
    std::filesystem::path spriteDir;
    int outWidth = 1;
    int outHeight = 1;
    long frame = 0;
    DrawStats stats;

    struct Face {
        int pixels;
        int style;  // 1 bold, 2 italic
        TTF_Font* font;
    };
    std::vector<Face> faces;
    // By sprite name; none where the sprite has no image file (drawn as a placeholder).
    std::unordered_map<std::string, SDL_Texture*> sprites;

    // A label as drawn: its runs rendered once at the canvas's scale, placed in its rectangle.
    struct Piece {
        SDL_Texture* texture;
        SDL_FRect place;  // from the top-left of the rectangle, in pixels at the canvas's scale
        Color color;
    };
    struct Label {
        std::string source;
        float fontSize = 0, lineSpacing = 0, scale = 0;
        Vector2 size{};
        TextAlignment alignment{};
        bool rich = false, wrap = false;
        Color color{};
        RectOffset margins{};
        std::vector<Piece> pieces;
        long lastFrame = 0;

        bool Matches(const Text& t, Vector2 rectSize, float canvasScale) const {
            return source == t.text && fontSize == t.fontSize && lineSpacing == t.lineSpacing &&
                   scale == canvasScale && size.x == rectSize.x && size.y == rectSize.y &&
                   alignment == t.alignment && rich == t.richText && wrap == t.wrap &&
                   color == t.color && margins.left == t.margins.left &&
                   margins.right == t.margins.right && margins.top == t.margins.top &&
                   margins.bottom == t.margins.bottom;
        }
        void Release() {
            for (Piece& p : pieces) SDL_DestroyTexture(p.texture);
            pieces.clear();
        }
    };
    std::unordered_map<const Text*, Label> labels;

    std::vector<Canvas*> canvases;
    std::vector<Renderer*> renderers;
    float spritePixelsPerUnit = 100;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    // One batch a tile of the layer being drawn: its image (or none: squares in its colour) and
    // the cells of it in view. Kept from frame to frame, so a warm frame allocates nothing.
    struct TileBatch {
        SDL_Texture* texture = nullptr;
        SDL_Color color{};
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        // Without an image: the runs as rectangles (the grid is never turned), which fill
        // faster than triangles.
        std::vector<SDL_FRect> rects;
    };
    std::vector<TileBatch> tileBatches;
    bool clipping = false;
    SDL_Rect clipRect{};

    ~Impl() {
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

    // ---- screen and window coordinates ----------------------------------------------------------

    void SyncScreen() {
        int w = 0, h = 0;
        if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) return;
        if (w == outWidth && h == outHeight && Screen::Width() == w && Screen::Height() == h)
            return;
        outWidth = w;
        outHeight = h;
        Screen::SetResolution(w, h);
    }

    // Window coordinates (points, y downwards) to screen pixels (y upwards), and back.
    Vector2 ToScreen(int x, int y) const {
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window, &ww, &wh);
        float sx = static_cast<float>(outWidth) / std::max(1, ww);
        float sy = static_cast<float>(outHeight) / std::max(1, wh);
        return {(x + 0.5f) * sx, outHeight - (y + 0.5f) * sy};
    }
    SDL_Point ToWindow(Vector2 p) const {
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window, &ww, &wh);
        float sx = static_cast<float>(std::max(1, ww)) / outWidth;
        float sy = static_cast<float>(std::max(1, wh)) / outHeight;
        return {static_cast<int>(std::floor(p.x * sx)),
                static_cast<int>(std::floor((outHeight - p.y) * sy))};
    }
    SDL_FRect ToSdl(const Rect& r) const {
        return {r.x, outHeight - (r.y + r.height), r.width, r.height};
    }

    // ---- events ---------------------------------------------------------------------------------

    InputField* Focused() {
        std::vector<Canvas*>& list = canvases;
        UISystem::Get().CollectCanvases(list);
        for (Canvas* c : list)
            if (InputField* f = FocusedField(c->gameObject)) return f;
        return nullptr;
    }

    void OnEvent(const SDL_Event& e) {
        switch (e.type) {
            case SDL_QUIT:
                quit = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit = true;
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) SyncScreen();
                // Keys let go while another window has the focus never reach this one.
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Input::ReleaseAllKeys();
                break;
            case SDL_KEYDOWN: {
                KeyCode key = FromSdl(e.key.keysym.sym);
                if (!e.key.repeat && key != KeyCode::None) Input::PressKey(key);
                // Text comes from text events; the editing keys of a focused field come as keys.
                if (key == KeyCode::Backspace || key == KeyCode::Return) {
                    if (InputField* field = Focused())
                        field->ProcessTyped(key == KeyCode::Backspace ? "\b" : "\n");
                }
                break;
            }
            case SDL_KEYUP: {
                KeyCode key = FromSdl(e.key.keysym.sym);
                if (key != KeyCode::None) Input::ReleaseKey(key);
                break;
            }
            case SDL_TEXTINPUT:
                if (InputField* field = Focused()) field->ProcessTyped(e.text.text);
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT)
                    UI::PointerDown(ToScreen(e.button.x, e.button.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT)
                    UI::PointerUp(ToScreen(e.button.x, e.button.y));
                break;
            case SDL_MOUSEMOTION:
                UI::PointerMove(ToScreen(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEWHEEL: {
                // Where the pointer was when the wheel turned, as the event carries it.
                int x = e.wheel.mouseX, y = e.wheel.mouseY;
                float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
                UI::ScrollAt(
                    ToScreen(x, y),
                    Vector2{static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)} * flip);
                break;
            }
            default:
                break;
        }
    }

    // ---- drawing --------------------------------------------------------------------------------

    TTF_Font* FontFor(int pixels, int style) {
        pixels = std::clamp(pixels, 1, 400);
        for (const Face& f : faces)
            if (f.pixels == pixels && f.style == style) return f.font;
        static const char* const kFiles[] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf",
                                             "DejaVuSans-Oblique.ttf",
                                             "DejaVuSans-BoldOblique.ttf"};
        std::string path = (fontDir / kFiles[style]).string();
        TTF_Font* font = TTF_OpenFont(path.c_str(), pixels);
        if (!font) {
            // The plain face drawn in the style, when the styled face is missing.
            font = TTF_OpenFont((fontDir / kFiles[0]).string().c_str(), pixels);
            if (font)
                TTF_SetFontStyle(
                    font, (style & 1 ? TTF_STYLE_BOLD : 0) | (style & 2 ? TTF_STYLE_ITALIC : 0));
        }
        if (!font) {
            if (!fontWarned)
                Log::Warning("window: no font at ", path, " (", TTF_GetError(),
                             "); texts are not drawn");
            fontWarned = true;
            return nullptr;
        }
        faces.push_back({pixels, style, font});
        return font;
    }

    SDL_Texture* SpriteTexture(const std::string& name) {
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

    void SetClip(bool on, const Rect& clip) {
        if (!on) {
            if (clipping) SDL_RenderSetClipRect(renderer, nullptr);
            clipping = false;
            return;
        }
        SDL_FRect f = ToSdl(clip);
        SDL_Rect r{static_cast<int>(std::floor(f.x)), static_cast<int>(std::floor(f.y)),
                   static_cast<int>(std::ceil(f.x + f.w) - std::floor(f.x)),
                   static_cast<int>(std::ceil(f.y + f.h) - std::floor(f.y))};
        if (clipping && SDL_RectEquals(&r, &clipRect)) return;
        clipping = true;
        clipRect = r;
        SDL_RenderSetClipRect(renderer, &clipRect);
    }

    void DrawRadial(const Image& image, SDL_FRect dst, SDL_Texture* texture, SDL_Color color) {
        constexpr float kPi = 3.14159265f;
        Vector2 centre{0.5f, 0.5f};
        float start = 0, sweep = 0;
        int origin = image.fillOrigin & 3;
        switch (image.fillMethod) {
            case Image::FillMethod::Radial90: {
                static const Vector2 kCorners[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
                centre = kCorners[origin];
                start = kPi / 2 - origin * kPi / 2;
                sweep = kPi / 2;
                break;
            }
            case Image::FillMethod::Radial180: {
                static const Vector2 kEdges[] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
                centre = kEdges[origin];
                start = kPi - origin * kPi / 2;
                sweep = kPi;
                break;
            }
            default:  // Radial360 from the bottom, right, top or left, clockwise
                start = -kPi / 2 + origin * kPi / 2;
                sweep = 2 * kPi;
                break;
        }
        sweep *= image.FillAmount();
        int steps = std::max(2, static_cast<int>(std::ceil(sweep / (2 * kPi) * 64)));
        vertices.clear();
        indices.clear();
        auto add = [&](Vector2 p) {
            SDL_Vertex v;
            v.position = {dst.x + p.x * dst.w, dst.y + (1 - p.y) * dst.h};
            v.color = color;
            v.tex_coord = {p.x, 1 - p.y};
            vertices.push_back(v);
        };
        add(centre);
        for (int i = 0; i <= steps; ++i) add(RayToSquare(centre, start - sweep * i / steps));
        for (int i = 1; i <= steps; ++i) {
            indices.push_back(0);
            indices.push_back(i);
            indices.push_back(i + 1);
        }
        SDL_RenderGeometry(renderer, texture, vertices.data(), static_cast<int>(vertices.size()),
                           indices.data(), static_cast<int>(indices.size()));
    }

    void DrawImage(const Image& image) {
        RectTransform* rect = image.Rect();
        if (!rect) return;
        Rect world = rect->WorldRect();
        if (world.width <= 0 || world.height <= 0) return;
        SDL_Color color{Channel(image.color.r), Channel(image.color.g), Channel(image.color.b),
                        Channel(image.color.a)};
        if (color.a == 0) return;
        SDL_FRect dst = ToSdl(world);
        SDL_Texture* texture = SpriteTexture(image.sprite.name);
        int tw = 1, th = 1;
        if (texture) SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
        SDL_FRect srcF{0, 0, static_cast<float>(tw), static_cast<float>(th)};
        if (texture && image.preserveAspect) {
            float k = std::min(dst.w / tw, dst.h / th);
            dst = {dst.x + (dst.w - tw * k) / 2, dst.y + (dst.h - th * k) / 2, tw * k, th * k};
        }
        if (image.type == Image::Type::Filled) {
            float fill = image.FillAmount();
            if (fill <= 0) return;
            switch (image.fillMethod) {
                case Image::FillMethod::Horizontal:
                    if (image.fillOrigin == 1) {
                        dst.x += dst.w * (1 - fill);
                        srcF.x += srcF.w * (1 - fill);
                    }
                    dst.w *= fill;
                    srcF.w *= fill;
                    break;
                case Image::FillMethod::Vertical:
                    if (image.fillOrigin != 1) {  // from the bottom: the lower part shows
                        dst.y += dst.h * (1 - fill);
                        srcF.y += srcF.h * (1 - fill);
                    }
                    dst.h *= fill;
                    srcF.h *= fill;
                    break;
                default:
                    if (texture) {
                        SDL_SetTextureColorMod(texture, 255, 255, 255);
                        SDL_SetTextureAlphaMod(texture, 255);
                    }
                    DrawRadial(image, dst, texture, color);
                    return;
            }
        }
        if (texture) {
            SDL_Rect src{static_cast<int>(srcF.x), static_cast<int>(srcF.y),
                         std::max(1, static_cast<int>(std::lround(srcF.w))),
                         std::max(1, static_cast<int>(std::lround(srcF.h)))};
            SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
            SDL_SetTextureAlphaMod(texture, color.a);
            SDL_RenderCopyF(renderer, texture, &src, &dst);
            return;
        }
        // No picture: the rectangle in its colour, and a sprite without its file as its stand-in
        // colour under that tint, outlined so neighbouring stand-ins stay apart.
        if (!image.sprite.name.empty()) {
            Color tone = WindowSystem::PlaceholderColor(image.sprite.name);
            color.r = Channel(tone.r * image.color.r);
            color.g = Channel(tone.g * image.color.g);
            color.b = Channel(tone.b * image.color.b);
        }
        SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a);
        SDL_RenderFillRectF(renderer, &dst);
        if (!image.sprite.name.empty() && dst.w >= 4 && dst.h >= 4) {
            SDL_SetRenderDrawColor(renderer, color.r * 3 / 4, color.g * 3 / 4, color.b * 3 / 4,
                                   color.a);
            SDL_RenderDrawRectF(renderer, &dst);
        }
    }

    void BuildLabel(const Text& text, Label& label, Vector2 size, float scale) {
        label.Release();
        label.source = text.text;
        label.fontSize = text.fontSize;
        label.lineSpacing = text.lineSpacing;
        label.scale = scale;
        label.size = size;
        label.alignment = text.alignment;
        label.rich = text.richText;
        label.wrap = text.wrap;
        label.color = text.color;
        label.margins = text.margins;

        std::vector<TextLine> lines = text.Lines();
        float boxW = (size.x - text.margins.Horizontal()) * scale;
        float boxH = (size.y - text.margins.Vertical()) * scale;
        int a = static_cast<int>(text.alignment);
        int column = a % 3, row = a / 3;
        float blockH = 0;
        for (const TextLine& line : lines) blockH += line.height * scale;
        float y = text.margins.top * scale + (row == 0   ? 0
                                              : row == 1 ? (boxH - blockH) / 2
                                                         : boxH - blockH);
        for (const TextLine& line : lines) {
            size_t first = label.pieces.size();
            float x = 0;
            int ascent = 0, height = 0;
            for (const TextRun& run : line.runs) {
                if (run.text.empty()) continue;
                int style = (run.bold ? 1 : 0) | (run.italic ? 2 : 0);
                TTF_Font* font = FontFor(static_cast<int>(std::lround(run.size * scale)), style);
                if (!font) continue;
                SDL_Surface* surface =
                    TTF_RenderUTF8_Blended(font, run.text.c_str(), SDL_Color{255, 255, 255, 255});
                if (!surface) continue;  // nothing visible (only spaces) or a bad sequence
                SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
                float w = static_cast<float>(surface->w), h = static_cast<float>(surface->h);
                SDL_FreeSurface(surface);
                if (!texture) continue;
                SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
                int advance = 0;
                TTF_SizeUTF8(font, run.text.c_str(), &advance, nullptr);
                // A coloured run keeps its own alpha under the label's, so a fading label fades
                // all of it.
                Color c = run.color;
                if (!(run.color == text.color)) c.a *= text.color.a;
                // Baselines line up: place by ascent now, shift by the line's ascent below.
                label.pieces.push_back(
                    {texture, {x, -static_cast<float>(TTF_FontAscent(font)), w, h}, c});
                x += static_cast<float>(advance);
                ascent = std::max(ascent, TTF_FontAscent(font));
                height = std::max(height, TTF_FontHeight(font));
            }
            float lineH = line.height * scale;
            float left = text.margins.left * scale + (column == 0   ? 0
                                                      : column == 1 ? (boxW - x) / 2
                                                                    : boxW - x);
            float baseline = y + (lineH - height) / 2 + ascent;
            for (size_t i = first; i < label.pieces.size(); ++i) {
                label.pieces[i].place.x += left;
                label.pieces[i].place.y += baseline;
            }
            y += lineH;
        }
    }

    void DrawText(const Text& text, const Canvas* root) {
        RectTransform* rect = text.Rect();
        if (!rect || text.text.empty()) return;
        Rect world = rect->WorldRect();
        Vector2 size = rect->Size();
        if (world.width <= 0 || world.height <= 0 || size.x <= 0 || size.y <= 0) return;
        float scale = root ? root->ScaleFactor() : 1;
        Label& label = labels[&text];
        label.lastFrame = frame;
        if (!label.Matches(text, size, scale)) BuildLabel(text, label, size, scale);
        // Scaling the label's objects (a window's pop-in) scales what was drawn at the canvas's
        // scale instead of rendering its glyphs again each frame.
        float kx = world.width / (size.x * scale), ky = world.height / (size.y * scale);
        SDL_FRect box = ToSdl(world);
        for (const Piece& p : label.pieces) {
            Uint8 alpha = Channel(p.color.a);
            if (alpha == 0) continue;
            SDL_FRect dst{box.x + p.place.x * kx, box.y + p.place.y * ky, p.place.w * kx,
                          p.place.h * ky};
            if (text.enableVertexGradient) {
                DrawGradientPiece(p, dst, text.colorGradient);
                continue;
            }
            SDL_SetTextureColorMod(p.texture, Channel(p.color.r), Channel(p.color.g),
                                   Channel(p.color.b));
            SDL_SetTextureAlphaMod(p.texture, alpha);
            SDL_RenderCopyF(renderer, p.texture, nullptr, &dst);
        }
    }

    // A run's glyphs as one quad whose upper corners take the gradient's top and whose lower
    // ones its bottom, each times the run's colour.
    void DrawGradientPiece(const Piece& p, SDL_FRect dst, const ColorGradient& gradient) {
        auto times = [&](Color c) {
            return ToSdlColor({c.r * p.color.r, c.g * p.color.g, c.b * p.color.b, c.a * p.color.a});
        };
        SDL_Color top = times(gradient.top), bottom = times(gradient.bottom);
        SDL_SetTextureColorMod(p.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(p.texture, 255);
        SDL_Vertex quad[4];
        quad[0] = {{dst.x, dst.y}, top, {0, 0}};
        quad[1] = {{dst.x + dst.w, dst.y}, top, {1, 0}};
        quad[2] = {{dst.x + dst.w, dst.y + dst.h}, bottom, {1, 1}};
        quad[3] = {{dst.x, dst.y + dst.h}, bottom, {0, 1}};
        const int order[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(renderer, p.texture, quad, 4, order, 6);
    }

    // A mesh in its rectangle's space, in the renderer's colour over its texture.
    void DrawMesh(const CanvasRenderer& mesh) {
        RectTransform* rect = mesh.Rect();
        if (!rect || !mesh.MeshIsDrawable() || mesh.color.a <= 0) return;
        Vector2 pivot = rect->WorldPivot();
        Vector2 scale = rect->WorldScale();
        SDL_Texture* texture = SpriteTexture(mesh.GetTexture().name);
        Color tint = mesh.color;
        if (!texture && !mesh.GetTexture().IsNone()) {
            Color tone = WindowSystem::PlaceholderColor(mesh.GetTexture().name);
            tint = {tone.r * tint.r, tone.g * tint.g, tone.b * tint.b, tint.a};
        }
        if (texture) {
            SDL_SetTextureColorMod(texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(texture, 255);
        }
        SDL_Color color = ToSdlColor(tint);
        const Mesh& m = mesh.GetMesh();
        vertices.clear();
        indices.clear();
        for (size_t i = 0; i < m.vertices.size(); ++i) {
            SDL_Vertex v;
            Vector2 at{pivot.x + m.vertices[i].x * scale.x, pivot.y + m.vertices[i].y * scale.y};
            v.position = {at.x, outHeight - at.y};
            v.color = color;
            Vector2 uv = i < m.uv.size() ? m.uv[i] : Vector2{};
            v.tex_coord = {uv.x, 1 - uv.y};
            vertices.push_back(v);
        }
        indices.assign(m.triangles.begin(), m.triangles.end());
        SDL_RenderGeometry(renderer, texture, vertices.data(), static_cast<int>(vertices.size()),
                           indices.data(), static_cast<int>(indices.size()));
    }

    // Graphics of an object, then its children in sibling order; a scroll view masks its
    // content to its view rectangle, a mask its children to its own.
    void Visit(GameObject* object, const Canvas* root, bool clipped, Rect clip) {
        if (!object->IsAlive() || !object->ActiveInHierarchy()) return;
        RectTransform* mask = nullptr;
        for (const auto& b : object->Behaviours()) {
            if (!b->IsActiveAndEnabled()) continue;
            if (auto* image = dynamic_cast<Image*>(b.get())) {
                SetClip(clipped, clip);
                DrawImage(*image);
            } else if (auto* text = dynamic_cast<Text*>(b.get())) {
                SetClip(clipped, clip);
                DrawText(*text, root);
            } else if (auto* mesh = dynamic_cast<CanvasRenderer*>(b.get())) {
                SetClip(clipped, clip);
                DrawMesh(*mesh);
            } else if (auto* s = dynamic_cast<ScrollRect*>(b.get())) {
                mask = s->ViewRect();
            } else if (dynamic_cast<RectMask2D*>(b.get())) {
                mask = object->GetComponent<RectTransform>();
            }
        }
        if (mask) {
            if (RectTransform* view = mask) {
                Rect viewRect = view->WorldRect();
                if (clipped) {
                    if (!Intersect(clip, viewRect, clip)) return;  // nothing of it shows
                } else {
                    clip = viewRect;
                }
                clipped = true;
            }
        }
        for (int i = 0; i < object->transform.ChildCount(); ++i)
            Visit(object->transform.GetChild(i)->gameObject, root, clipped, clip);
    }

    // ---- the world ------------------------------------------------------------------------------

    SDL_FPoint OnScreen(const Camera& camera, Vector3 world) const {
        Vector3 p = camera.WorldToScreenPoint(world);
        return {p.x, outHeight - p.y};
    }

    void AddVertex(SDL_FPoint at, SDL_Color color) {
        SDL_Vertex v;
        v.position = at;
        v.color = color;
        v.tex_coord = {0, 0};
        vertices.push_back(v);
    }

    void FlushGeometry() {
        SDL_RenderGeometry(renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()),
                           indices.empty() ? nullptr : indices.data(),
                           static_cast<int>(indices.size()));
    }

    void DrawSprite(const SpriteRenderer& sprite, const Camera& camera, float pixelsPerUnit) {
        if (sprite.sprite.IsNone() || sprite.color.a <= 0) return;
        const Transform& t = *sprite.transform;
        SDL_FPoint centre = OnScreen(camera, t.Position());
        Vector3 scale = t.LossyScale();
        float degrees = t.DrawnRotationZ();
        SDL_Texture* texture = SpriteTexture(sprite.sprite.name);
        if (texture) {
            int tw = 1, th = 1;
            SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
            float w = tw / spritePixelsPerUnit * std::abs(scale.x) * pixelsPerUnit;
            float h = th / spritePixelsPerUnit * std::abs(scale.y) * pixelsPerUnit;
            int flip = ((sprite.flipX != (scale.x < 0)) ? SDL_FLIP_HORIZONTAL : 0) |
                       ((sprite.flipY != (scale.y < 0)) ? SDL_FLIP_VERTICAL : 0);
            SDL_FRect dst{centre.x - w / 2, centre.y - h / 2, w, h};
            SDL_SetTextureColorMod(texture, Channel(sprite.color.r), Channel(sprite.color.g),
                                   Channel(sprite.color.b));
            SDL_SetTextureAlphaMod(texture, Channel(sprite.color.a));
            // The world turns counter-clockwise with y upwards; SDL turns clockwise.
            SDL_RenderCopyExF(renderer, texture, nullptr, &dst, -degrees, nullptr,
                              static_cast<SDL_RendererFlip>(flip));
            return;
        }
        // The stand-in is one world unit across before the object's scale.
        Color tone = WindowSystem::PlaceholderColor(sprite.sprite.name);
        SDL_Color color = ToSdlColor({tone.r * sprite.color.r, tone.g * sprite.color.g,
                                      tone.b * sprite.color.b, sprite.color.a});
        float hw = std::abs(scale.x) * pixelsPerUnit / 2,
              hh = std::abs(scale.y) * pixelsPerUnit / 2;
        float radians = degrees * Mathf::Deg2Rad, c = std::cos(radians), s = std::sin(radians);
        auto corner = [&](float dx, float dy) {
            return SDL_FPoint{centre.x + dx * c - dy * s, centre.y - (dx * s + dy * c)};
        };
        vertices.clear();
        indices.clear();
        if (RoundStandIn(sprite.sprite.name)) {
            constexpr int kSides = 32;
            AddVertex(centre, color);
            for (int i = 0; i <= kSides; ++i) {
                float a = 2 * 3.14159265f * i / kSides;
                AddVertex(corner(std::cos(a) * hw, std::sin(a) * hh), color);
            }
            for (int i = 1; i <= kSides; ++i) {
                indices.push_back(0);
                indices.push_back(i);
                indices.push_back(i + 1);
            }
        } else {
            AddVertex(corner(-hw, -hh), color);
            AddVertex(corner(hw, -hh), color);
            AddVertex(corner(hw, hh), color);
            AddVertex(corner(-hw, hh), color);
            for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(i);
        }
        FlushGeometry();
    }

    // A polyline as one quad a segment, its width and colour running from the first point to
    // the last by length: one pass a material, the last and widest first, each tinted by its
    // material's colour.
    void DrawLine(const LineRenderer& line, const Camera& camera, float pixelsPerUnit) {
        const std::vector<Vector3>& points = line.Positions();
        if (points.size() < 2) return;
        auto world = [&](size_t i) {
            return line.useWorldSpace ? points[i] : line.transform->TransformPoint(points[i]);
        };
        float total = 0;
        for (size_t i = 1; i < points.size(); ++i)
            total += Vector3::Distance(world(i - 1), world(i));
        if (total <= 0) return;
        const size_t passes = std::max<size_t>(1, line.materials.size());
        for (size_t pass = passes; pass-- > 0;) {
            Color tint =
                pass < line.materialColors.size() ? line.materialColors[pass] : Color::White();
            float widen = 1 + kLinePassWidening * static_cast<float>(pass);
            auto tinted = [&](float t) {
                Color c = Mix(line.startColor, line.endColor, t);
                return ToSdlColor({c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a});
            };
            vertices.clear();
            indices.clear();
            float along = 0;
            for (size_t i = 1; i < points.size(); ++i) {
                Vector3 a = world(i - 1), b = world(i);
                float length = Vector3::Distance(a, b);
                float t0 = along / total, t1 = (along + length) / total;
                along += length;
                SDL_FPoint p0 = OnScreen(camera, a), p1 = OnScreen(camera, b);
                float dx = p1.x - p0.x, dy = p1.y - p0.y, d = std::sqrt(dx * dx + dy * dy);
                if (d <= 0) continue;
                float nx = -dy / d, ny = dx / d;
                float w0 =
                    Mathf::Lerp(line.startWidth, line.endWidth, t0) * widen * pixelsPerUnit / 2;
                float w1 =
                    Mathf::Lerp(line.startWidth, line.endWidth, t1) * widen * pixelsPerUnit / 2;
                SDL_Color c0 = tinted(t0), c1 = tinted(t1);
                int base = static_cast<int>(vertices.size());
                AddVertex({p0.x + nx * w0, p0.y + ny * w0}, c0);
                AddVertex({p0.x - nx * w0, p0.y - ny * w0}, c0);
                AddVertex({p1.x - nx * w1, p1.y - ny * w1}, c1);
                AddVertex({p1.x + nx * w1, p1.y + ny * w1}, c1);
                for (int k : {0, 1, 2, 0, 2, 3}) indices.push_back(base + k);
            }
            FlushGeometry();
        }
    }

    // The cells of a tile layer in view, one draw call a tile: cells with an image as one quad
    // each, the others as one rectangle for each run of the same tile along a row.
    void DrawTilemap(const TilemapRenderer& layer, const Camera& camera) {
        const Tilemap* map = layer.DrawnTilemap();
        if (!map || map->TileCount() == 0 || layer.color.a <= 0) return;
        const CellBounds& bounds = map->Bounds();
        Vector3 size = map->CellSize();
        if (!(size.x > 0 && size.y > 0)) return;
        // The grid is neither turned nor scaled: a cell's corner on screen is linear in the cell.
        Vector3 origin = map->CellToWorld({0, 0, 0});
        SDL_FPoint p0 = OnScreen(camera, origin);
        SDL_FPoint p1 = OnScreen(camera, {origin.x + size.x, origin.y + size.y, origin.z});
        float dx = p1.x - p0.x, dy = p1.y - p0.y;
        if (std::abs(dx) < 1e-4f || std::abs(dy) < 1e-4f) return;
        auto span = [](float a, float b, int lo, int hi, int& from, int& to) {
            from = std::max(lo, static_cast<int>(std::floor(std::min(a, b))));
            to = std::min(hi, static_cast<int>(std::ceil(std::max(a, b))));
        };
        int x0, x1, y0, y1;
        span(-p0.x / dx, (outWidth - p0.x) / dx, bounds.xMin, bounds.xMax, x0, x1);
        span(-p0.y / dy, (outHeight - p0.y) / dy, bounds.yMin, bounds.yMax, y0, y1);
        if (x0 >= x1 || y0 >= y1) return;

        const int kinds = map->TileKinds();
        if (static_cast<int>(tileBatches.size()) < kinds) tileBatches.resize(kinds);
        for (int k = 1; k <= kinds; ++k) {
            TileBatch& batch = tileBatches[k - 1];
            const Tile& tile = map->TileOfKind(k);
            batch.texture = SpriteTexture(tile.name);
            Color c = layer.color;
            if (!batch.texture) {
                Color tone = WindowSystem::PlaceholderColor(tile.name);
                c = {tone.r * c.r, tone.g * c.g, tone.b * c.b, c.a};
            }
            batch.color = ToSdlColor(c);
            batch.vertices.clear();
            batch.indices.clear();
            batch.rects.clear();
        }
        auto quad = [&](TileBatch& batch, int from, int to, int y) {
            int base = static_cast<int>(batch.vertices.size());
            float left = p0.x + from * dx, right = p0.x + to * dx;
            float bottom = p0.y + y * dy, top = p0.y + (y + 1) * dy;
            auto add = [&](float x, float yy, float u, float v) {
                SDL_Vertex vertex;
                vertex.position = {x, yy};
                vertex.color = batch.color;
                vertex.tex_coord = {u, v};
                batch.vertices.push_back(vertex);
            };
            add(left, top, 0, 0);
            add(right, top, 1, 0);
            add(right, bottom, 1, 1);
            add(left, bottom, 0, 1);
            for (int i : {0, 1, 2, 0, 2, 3}) batch.indices.push_back(base + i);
        };
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1;) {
                int kind = map->TileKindAt(x, y);
                if (kind == 0) {
                    ++x;
                    continue;
                }
                TileBatch& batch = tileBatches[kind - 1];
                int end = x + 1;
                if (batch.texture) {
                    quad(batch, x, end, y);
                } else {
                    while (end < x1 && map->TileKindAt(end, y) == kind) ++end;
                    float left = p0.x + x * dx, right = p0.x + end * dx;
                    float top = p0.y + (y + 1) * dy, bottom = p0.y + y * dy;
                    batch.rects.push_back({std::min(left, right), std::min(top, bottom),
                                           std::abs(right - left), std::abs(bottom - top)});
                }
                x = end;
            }
        }
        for (int k = 0; k < kinds; ++k) {
            TileBatch& batch = tileBatches[k];
            if (!batch.rects.empty()) {
                SDL_SetRenderDrawColor(renderer, batch.color.r, batch.color.g, batch.color.b,
                                       batch.color.a);
                SDL_RenderFillRectsF(renderer, batch.rects.data(),
                                     static_cast<int>(batch.rects.size()));
            }
            if (batch.indices.empty()) continue;
            SDL_RenderGeometry(renderer, batch.texture, batch.vertices.data(),
                               static_cast<int>(batch.vertices.size()), batch.indices.data(),
                               static_cast<int>(batch.indices.size()));
        }
    }

    // Sprites, lines and tile layers back to front through the main camera.
    void DrawWorld(Camera& camera) {
        if (camera.orthographicSize <= 0) return;
        float pixelsPerUnit = outHeight / (2 * camera.orthographicSize);
        Rendering::Get().RenderersInDrawOrder(renderers);
        for (Renderer* r : renderers) {
            if (auto* sprite = dynamic_cast<SpriteRenderer*>(r))
                DrawSprite(*sprite, camera, pixelsPerUnit);
            else if (auto* line = dynamic_cast<LineRenderer*>(r))
                DrawLine(*line, camera, pixelsPerUnit);
            else if (auto* tiles = dynamic_cast<TilemapRenderer*>(r))
                DrawTilemap(*tiles, camera);
        }
    }

    void DrawScene() {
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
};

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
    // Shown once its renderer is made: an accelerated renderer makes the window again for its
    // graphics context, and a window already shown would be mapped twice.
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    impl->window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         std::max(1, options.width), std::max(1, options.height), flags);
    if (!impl->window) return Error{std::string("cannot open the window: ") + SDL_GetError()};
    impl->windowId = SDL_GetWindowID(impl->window);
    Uint32 rendererFlags = (options.software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED) |
                           (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    impl->renderer = SDL_CreateRenderer(impl->window, -1, rendererFlags);
    if (!impl->renderer && !options.software) {
        Log::Warning("window: no accelerated renderer (", SDL_GetError(), "); drawing in software");
        impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE);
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

namespace {
Result<void> Push(SDL_Event& e) {
    if (SDL_PushEvent(&e) < 0)
        return Error{std::string("cannot queue the event: ") + SDL_GetError()};
    return {};
}
}  // namespace

Result<void> WindowSystem::PushMouseButton(Vector2 screenPoint, bool down) {
    if (!impl_) return Error{"no window"};
    SDL_Point at = impl_->ToWindow(screenPoint);
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = impl_->windowId;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = at.x;
    e.button.y = at.y;
    return Push(e);
}

Result<void> WindowSystem::PushMouseMotion(Vector2 screenPoint) {
    if (!impl_) return Error{"no window"};
    SDL_Point at = impl_->ToWindow(screenPoint);
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = impl_->windowId;
    e.motion.x = at.x;
    e.motion.y = at.y;
    return Push(e);
}

Result<void> WindowSystem::PushMouseWheel(Vector2 screenPoint, Vector2 delta) {
    if (!impl_) return Error{"no window"};
    SDL_Point at = impl_->ToWindow(screenPoint);
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = impl_->windowId;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    e.wheel.x = static_cast<Sint32>(delta.x);
    e.wheel.y = static_cast<Sint32>(delta.y);
    e.wheel.preciseX = delta.x;
    e.wheel.preciseY = delta.y;
    e.wheel.mouseX = at.x;
    e.wheel.mouseY = at.y;
    return Push(e);
}

Result<void> WindowSystem::PushKey(KeyCode key, bool down) {
    if (!impl_) return Error{"no window"};
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = impl_->windowId;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = ToSdl(key);
    e.key.keysym.scancode = SDL_GetScancodeFromKey(e.key.keysym.sym);
    return Push(e);
}

Result<void> WindowSystem::PushText(std::string_view utf8) {
    if (!impl_) return Error{"no window"};
    // A text event holds up to 31 bytes; longer text goes in pieces cut between characters.
    constexpr size_t kRoom = sizeof(SDL_TextInputEvent::text) - 1;
    while (!utf8.empty()) {
        size_t n = std::min(kRoom, utf8.size());
        while (n < utf8.size() && n > 0 && (static_cast<unsigned char>(utf8[n]) & 0xC0) == 0x80)
            --n;
        if (n == 0) n = std::min(kRoom, utf8.size());
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = impl_->windowId;
        std::copy_n(utf8.data(), n, e.text.text);
        if (auto pushed = Push(e); !pushed) return pushed;
        utf8.remove_prefix(n);
    }
    return {};
}

}  // namespace platform
