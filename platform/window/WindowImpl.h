#pragma once

// The window's inner state and the jobs it does, each in a source of its own: its life (opening,
// a frame, closing: Window.cpp), input (WindowInput.cpp), drawing the world (WindowWorld.cpp) and
// drawing the interface (WindowInterface.cpp). Private to the window room: SDL stays in here.

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "platform/window/Window.h"

namespace platform {

class Camera;
class Canvas;
class CanvasRenderer;
class GameObject;
class Image;
class InputField;
class LineRenderer;
class Renderer;
class SpriteRenderer;
class TilemapRenderer;

namespace window_detail {

inline Uint8 Channel(float v) {
    return static_cast<Uint8>(std::lround(Mathf::Clamp01(v) * 255.f));
}

inline SDL_Color ToSdlColor(Color c) {
    return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
}

}  // namespace window_detail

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

    ~Impl();

    // The window's life (Window.cpp): the screen's size, the sprite images, one frame's drawing.
    void SyncScreen();
    SDL_Texture* SpriteTexture(const std::string& name);
    void DrawScene();

    // Input (WindowInput.cpp): window events to the engine's input and the interface's pointer.
    Vector2 ToScreen(int x, int y) const;
    SDL_Point ToWindow(Vector2 p) const;
    InputField* Focused();
    void OnEvent(const SDL_Event& e);

    // The world (WindowWorld.cpp): sprites, lines and tile layers through a camera.
    SDL_FPoint OnScreen(const Camera& camera, Vector3 world) const;
    void AddVertex(SDL_FPoint at, SDL_Color color);
    void FlushGeometry();
    void DrawSprite(const SpriteRenderer& sprite, const Camera& camera, float pixelsPerUnit);
    void DrawTiledSprite(const SpriteRenderer& sprite, const Camera& camera, float pixelsPerUnit);
    void DrawLine(const LineRenderer& line, const Camera& camera, float pixelsPerUnit);
    void DrawTilemap(const TilemapRenderer& layer, const Camera& camera);
    void DrawWorld(Camera& camera);

    // The interface (WindowInterface.cpp): canvases' images, texts and meshes, with their masks.
    SDL_FRect ToSdl(const Rect& r) const;
    TTF_Font* FontFor(int pixels, int style);
    void SetClip(bool on, const Rect& clip);
    void DrawRadial(const Image& image, SDL_FRect dst, SDL_Texture* texture, SDL_Color color);
    void DrawImage(const Image& image);
    void BuildLabel(const Text& text, Label& label, Vector2 size, float scale);
    void DrawText(const Text& text, const Canvas* root);
    void DrawGradientPiece(const Piece& p, SDL_FRect dst, const ColorGradient& gradient);
    void DrawMesh(const CanvasRenderer& mesh);
    void Visit(GameObject* object, const Canvas* root, bool clipped, Rect clip);
};

}  // namespace platform
