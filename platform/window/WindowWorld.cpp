#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Rendering.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tiles/Tilemap.h"
#include "platform/tiles/TilemapRenderer.h"
#include "platform/window/WindowImpl.h"

namespace platform {

using window_detail::Channel;
using window_detail::ToSdlColor;

namespace {

Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

// How much wider each later material pass of a line is than the one before.
constexpr float kLinePassWidening = 0.6f;

// Sprites of shots and effects stand in as discs; every other sprite (fighters, tiles, props)
// as a rectangle.
bool RoundStandIn(std::string_view name) {
    return name.starts_with("techniques/") || name.starts_with("effects/");
}

}  // namespace

SDL_FPoint WindowSystem::Impl::OnScreen(const Camera& camera, Vector3 world) const {
    Vector3 p = camera.WorldToScreenPoint(world);
    return {p.x, outHeight - p.y};
}

void WindowSystem::Impl::AddVertex(SDL_FPoint at, SDL_Color color) {
    SDL_Vertex v;
    v.position = at;
    v.color = color;
    v.tex_coord = {0, 0};
    vertices.push_back(v);
}

// Submits the shared buffers but leaves them filled, so the next shape has to clear them. Without
// indices SDL takes the vertices three by three as triangles.
void WindowSystem::Impl::FlushGeometry() {
    SDL_RenderGeometry(renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()),
                       indices.empty() ? nullptr : indices.data(),
                       static_cast<int>(indices.size()));
}

// The sprite repeated at its own size over the renderer's rectangle from its bottom-left corner;
// the last column and row show only the part that fits. Turns and flips are not drawn. Without
// an image the rectangle is one flat stand-in.
void WindowSystem::Impl::DrawTiledSprite(const SpriteRenderer& sprite, const Camera& camera,
                                         float pixelsPerUnit) {
    const Transform& t = *sprite.transform;
    Vector3 scale = t.LossyScale();
    Vector3 centre = t.Position();
    float width = sprite.size.x * std::abs(scale.x), height = sprite.size.y * std::abs(scale.y);
    if (width <= 0 || height <= 0) return;
    float left = centre.x - width / 2, bottom = centre.y - height / 2;
    SDL_Texture* texture = SpriteTexture(sprite.sprite.name);
    if (!texture) {
        Color tone = WindowSystem::PlaceholderColor(sprite.sprite.name);
        SDL_Color c = ToSdlColor({tone.r * sprite.color.r, tone.g * sprite.color.g,
                                  tone.b * sprite.color.b, sprite.color.a});
        SDL_FPoint topLeft = OnScreen(camera, {left, bottom + height, 0});
        SDL_FRect area{topLeft.x, topLeft.y, width * pixelsPerUnit, height * pixelsPerUnit};
        SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(renderer, &area);
        return;
    }
    int tw = 1, th = 1;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    // Size of one repeat in world units: 64 texels at 32 per unit and scale 1 make 2 units, so an
    // area 5 wide gets columns of 2, 2 and 1.
    float tileW = tw / spritePixelsPerUnit * std::abs(scale.x);
    float tileH = th / spritePixelsPerUnit * std::abs(scale.y);
    if (tileW <= 0 || tileH <= 0) return;
    SDL_SetTextureColorMod(texture, Channel(sprite.color.r), Channel(sprite.color.g),
                           Channel(sprite.color.b));
    SDL_SetTextureAlphaMod(texture, Channel(sprite.color.a));
    const float right = left + width, top = bottom + height;
    const float screenW = static_cast<float>(outWidth), screenH = static_cast<float>(outHeight);
    // The small margin keeps rounding in the repeated additions from adding a sliver of a tile at
    // the edge, as when y arrives at 3.99999 and top is 4.
    for (float y = bottom; y < top - 1e-4f; y += tileH) {
        const float h = std::min(tileH, top - y);
        for (float x = left; x < right - 1e-4f; x += tileW) {
            const float w = std::min(tileW, right - x);
            // The tile's part that fits, in texture pixels from its top-left corner (a cut tile
            // keeps its bottom-left part), then only what is on screen of it: the renderer scales
            // and blends every pixel it is given, seen or not.
            SDL_FPoint at = OnScreen(camera, {x, y + h, 0});
            const float dw = w * pixelsPerUnit, dh = h * pixelsPerUnit;
            const float x0 = std::max(at.x, 0.f), x1 = std::min(at.x + dw, screenW);
            const float y0 = std::max(at.y, 0.f), y1 = std::min(at.y + dh, screenH);
            if (x1 <= x0 || y1 <= y0) continue;
            // Texels per screen pixel. A 64-texel tile 2 units wide at 50 pixels per unit spans
            // 100 pixels, which gives 0.64; a tile cut to 1 unit has half the texels on half the
            // pixels, so still 0.64.
            const float perPixelX = tw * (w / tileW) / dw, perPixelY = th * (h / tileH) / dh;
            // Texture rows count from the top, so a tile cut to half its height skips the upper 32
            // of 64 rows and keeps the lower ones.
            const float srcTop = th - th * (h / tileH);
            SDL_Rect src{static_cast<int>(std::floor((x0 - at.x) * perPixelX)),
                         static_cast<int>(std::floor(srcTop + (y0 - at.y) * perPixelY)), 0, 0};
            src.w = std::max(1, static_cast<int>(std::ceil((x1 - at.x) * perPixelX)) - src.x);
            src.h =
                std::max(1, static_cast<int>(std::ceil(srcTop + (y1 - at.y) * perPixelY)) - src.y);
            // The destination matches the whole pixels taken from the texture.
            SDL_FRect dst{at.x + static_cast<float>(src.x) / perPixelX,
                          at.y + (static_cast<float>(src.y) - srcTop) / perPixelY,
                          static_cast<float>(src.w) / perPixelX,
                          static_cast<float>(src.h) / perPixelY};
            SDL_RenderCopyF(renderer, texture, &src, &dst);
        }
    }
}

void WindowSystem::Impl::DrawSprite(const SpriteRenderer& sprite, const Camera& camera,
                                    float pixelsPerUnit) {
    if (sprite.sprite.IsNone() || sprite.color.a <= 0) return;
    if (sprite.drawMode == SpriteRenderer::DrawMode::Tiled) {
        DrawTiledSprite(sprite, camera, pixelsPerUnit);
        return;
    }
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
        // A mirrored scale and a flip flag cancel out: flipX with a scale.x of -1 draws the
        // picture unflipped. The size above uses the absolute scale, so its sign matters only
        // here.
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
    float hw = std::abs(scale.x) * pixelsPerUnit / 2, hh = std::abs(scale.y) * pixelsPerUnit / 2;
    float radians = degrees * Mathf::Deg2Rad, c = std::cos(radians), s = std::sin(radians);
    // Turns an offset counter-clockwise with y upwards and flips only the result: at 90 degrees
    // (hw, 0) lands hw above the centre, at a smaller screen y.
    auto corner = [&](float dx, float dy) {
        return SDL_FPoint{centre.x + dx * c - dy * s, centre.y - (dx * s + dy * c)};
    };
    vertices.clear();
    indices.clear();
    if (RoundStandIn(sprite.sprite.name)) {
        constexpr int kSides = 32;
        AddVertex(centre, color);
        // The last border point repeats the first, which closes the disc: 33 points and the centre
        // make 34 vertices for 32 triangles. Unequal hw and hh give an ellipse.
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
void WindowSystem::Impl::DrawLine(const LineRenderer& line, const Camera& camera,
                                  float pixelsPerUnit) {
    const std::vector<Vector3>& points = line.Positions();
    if (points.size() < 2) return;
    auto world = [&](size_t i) {
        return line.useWorldSpace ? points[i] : line.transform->TransformPoint(points[i]);
    };
    // The full length has to be known first, since each vertex takes its colour and width from its
    // share of it.
    float total = 0;
    for (size_t i = 1; i < points.size(); ++i) total += Vector3::Distance(world(i - 1), world(i));
    if (total <= 0) return;
    const size_t passes = std::max<size_t>(1, line.materials.size());
    // Counts an unsigned value down: the test reads it before the decrement, so the body sees
    // passes - 1 to 0, and the first material is painted last, on top.
    for (size_t pass = passes; pass-- > 0;) {
        Color tint = pass < line.materialColors.size() ? line.materialColors[pass] : Color::White();
        // The third material, pass 2, is drawn 1 + 0.6 * 2 = 2.2 times as wide as the first.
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
            // With segments of 1 and 3 units the total is 4, so the first runs from 0 to 0.25; a
            // width going from 1 to 0 is then 0.75 at its end.
            float t0 = along / total, t1 = (along + length) / total;
            // Moved on before the skip below, so a segment that has no extent on screen, and thus
            // no normal to widen it by, still takes up its share of the line.
            along += length;
            SDL_FPoint p0 = OnScreen(camera, a), p1 = OnScreen(camera, b);
            float dx = p1.x - p0.x, dy = p1.y - p0.y, d = std::sqrt(dx * dx + dy * dy);
            if (d <= 0) continue;
            float nx = -dy / d, ny = dx / d;
            float w0 = Mathf::Lerp(line.startWidth, line.endWidth, t0) * widen * pixelsPerUnit / 2;
            float w1 = Mathf::Lerp(line.startWidth, line.endWidth, t1) * widen * pixelsPerUnit / 2;
            SDL_Color c0 = tinted(t0), c1 = tinted(t1);
            // Indices count over the whole buffer: the second quad starts at 4 and uses 4, 5, 6
            // and 4, 6, 7.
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
void WindowSystem::Impl::DrawTilemap(const TilemapRenderer& layer, const Camera& camera) {
    const Tilemap* map = layer.DrawnTilemap();
    if (!map || map->TileCount() == 0 || layer.color.a <= 0) return;
    const CellBounds& bounds = map->Bounds();
    Vector3 size = map->CellSize();
    // Written as a negated test so that a NaN size also leaves here.
    if (!(size.x > 0 && size.y > 0)) return;
    // The grid is neither turned nor scaled: a cell's corner on screen is linear in the cell.
    Vector3 origin = map->CellToWorld({0, 0, 0});
    SDL_FPoint p0 = OnScreen(camera, origin);
    SDL_FPoint p1 = OnScreen(camera, {origin.x + size.x, origin.y + size.y, origin.z});
    // The step of one cell on screen. With an upright camera dy is negative, because OnScreen
    // flips y.
    float dx = p1.x - p0.x, dy = p1.y - p0.y;
    if (std::abs(dx) < 1e-4f || std::abs(dy) < 1e-4f) return;
    // Cells between two screen edges, limited to the map: rounded down at the start and up at the
    // exclusive end. The edges may come in either order, since a negative dy swaps them.
    auto span = [](float a, float b, int lo, int hi, int& from, int& to) {
        from = std::max(lo, static_cast<int>(std::floor(std::min(a, b))));
        to = std::min(hi, static_cast<int>(std::ceil(std::max(a, b))));
    };
    int x0, x1, y0, y1;
    // Solves p0.x + x * dx for both screen edges. With p0.x at -100, dx 32 and 640 pixels that is
    // 3.125 and 23.125, so columns 3 to 23 are drawn, as far as the map has them.
    span(-p0.x / dx, (outWidth - p0.x) / dx, bounds.xMin, bounds.xMax, x0, x1);
    span(-p0.y / dy, (outHeight - p0.y) / dy, bounds.yMin, bounds.yMax, y0, y1);
    if (x0 >= x1 || y0 >= y1) return;

    const int kinds = map->TileKinds();
    // The list only grows, so batches from a layer with more kinds may lie beyond kinds; the loops
    // stop at kinds and leave them alone. Kind 0 is an empty cell, hence the k - 1 below.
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
    // Edges are computed from the cell number, not added up, so neighbouring quads get identical
    // edges and leave no gap. The picture is spread once between from and to, so a textured quad
    // has to span a single cell.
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
                // A negative dy puts top at the smaller y, but min and abs give a proper rectangle
                // for either sign. Cells 4 to 6 with a dx of 32 make one rectangle 96 wide.
                batch.rects.push_back({std::min(left, right), std::min(top, bottom),
                                       std::abs(right - left), std::abs(bottom - top)});
            }
            x = end;
        }
    }
    // Cells of a layer do not overlap, so drawing kind by kind instead of row by row gives the
    // same picture. A kind fills either rects or indices, never both, as its texture was settled
    // before the cells were read.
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
void WindowSystem::Impl::DrawWorld(Camera& camera) {
    if (camera.orthographicSize <= 0) return;
    // orthographicSize is half the view's height in world units: 5 on 600 pixels gives 60 pixels a
    // unit.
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

}  // namespace platform
