/*
 * Draws the canvas interface with the SDL renderer. Visit walks an object tree parent first,
 * narrows the clip rectangle at scroll views and masks, and hands each enabled image, text or mesh
 * to its draw method. Layout is in pixels with y upwards, so ToSdl flips rectangles before
 * drawing. BuildLabel renders a text to textures, and DrawText replays that label for as long as
 * Matches accepts it. DrawRadial and DrawMesh build their triangles in the shared vertices and
 * indices buffers, so each clears them first.
 */
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasRenderer.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/window/WindowImpl.h"

namespace platform {

using window_detail::Channel;
using window_detail::ToSdlColor;

namespace {

// The corners are read before out is written, so out may be one of the inputs, as in Visit. {0, 0,
// 10, 10} with {6, 4, 10, 10} gives {6, 4, 4, 6}; rectangles that merely touch have no common area
// and give false.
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
    // Distance along the ray to the side it faces. A direction almost parallel to the sides must
    // not count: the cosine of a float quarter turn is about -4e-8, and from a centre on the left
    // side it would give a distance of 0 and collapse the ray onto the centre.
    auto reach = [](float from, float dir) {
        if (dir > 1e-6f) return (1 - from) / dir;
        if (dir < -1e-6f) return -from / dir;
        return 1e9f;
    };
    float t = std::min(reach(c.x, d.x), reach(c.y, d.y));
    return {c.x + d.x * t, c.y + d.y * t};
}

}  // namespace

// SDL wants the top-left corner with y downwards: on 600 rows of output, a rectangle at y 100 and
// 50 high starts at row 450.
SDL_FRect WindowSystem::Impl::ToSdl(const Rect& r) const {
    return {r.x, outHeight - (r.y + r.height), r.width, r.height};
}

// Returns the face for a size and style, opening it on first use and keeping it in faces, so
// callers must not close it. Style is a bit set, 1 for bold and 2 for italic, and also the index
// into kFiles, so it has to stay within 0 to 3.
TTF_Font* WindowSystem::Impl::FontFor(int pixels, int style) {
    pixels = std::clamp(pixels, 1, 400);
    for (const Face& f : faces)
        if (f.pixels == pixels && f.style == style) return f.font;
    static const char* const kFiles[] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf",
                                         "DejaVuSans-Oblique.ttf", "DejaVuSans-BoldOblique.ttf"};
    std::string path = (fontDir / kFiles[style]).string();
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixels);
    if (!font) {
        // The plain face drawn in the style, when the styled face is missing.
        font = TTF_OpenFont((fontDir / kFiles[0]).string().c_str(), pixels);
        if (font)
            TTF_SetFontStyle(font,
                             (style & 1 ? TTF_STYLE_BOLD : 0) | (style & 2 ? TTF_STYLE_ITALIC : 0));
    }
    // A failure is not cached: each later request tries the files again, while fontWarned keeps
    // the log to one warning.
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

// clipping and clipRect mirror what the renderer was last told, and an equal request is skipped on
// their word. A clip set on the renderer by other means would make them stale.
void WindowSystem::Impl::SetClip(bool on, const Rect& clip) {
    if (!on) {
        if (clipping) SDL_RenderSetClipRect(renderer, nullptr);
        clipping = false;
        return;
    }
    SDL_FRect f = ToSdl(clip);
    // Rounded outwards so that partly covered pixels still show: x 10.4 and width 5 cover 10 to
    // 16, a width of 6.
    SDL_Rect r{static_cast<int>(std::floor(f.x)), static_cast<int>(std::floor(f.y)),
               static_cast<int>(std::ceil(f.x + f.w) - std::floor(f.x)),
               static_cast<int>(std::ceil(f.y + f.h) - std::floor(f.y))};
    if (clipping && SDL_RectEquals(&r, &clipRect)) return;
    clipping = true;
    clipRect = r;
    SDL_RenderSetClipRect(renderer, &clipRect);
}

void WindowSystem::Impl::DrawRadial(const Image& image, SDL_FRect dst, SDL_Texture* texture,
                                    SDL_Color color) {
    constexpr float kPi = 3.14159265f;
    Vector2 centre{0.5f, 0.5f};
    float start = 0, sweep = 0;
    int origin = image.fillOrigin & 3;
    switch (image.fillMethod) {
        case Image::FillMethod::Radial90: {
            static const Vector2 kCorners[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            centre = kCorners[origin];
            // The sweep runs clockwise, towards smaller angles. Origin 0 sits in the bottom-left
            // corner and sweeps from straight up to right; each next origin moves one corner on
            // and starts a quarter turn later, so origin 1, top-left, sweeps from right to
            // straight down.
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
    // A full turn gets 64 slices, so a half-filled Radial360 gets 32; a tiny fill still gets 2.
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

void WindowSystem::Impl::DrawImage(const Image& image) {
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
        // The largest scale at which the whole picture fits, centred: 100 by 50 in 200 by 200
        // gives 2, so it is drawn 200 by 100 with 50 free above and below. The fill then cuts this
        // fitted rectangle.
        float k = std::min(dst.w / tw, dst.h / th);
        dst = {dst.x + (dst.w - tw * k) / 2, dst.y + (dst.h - th * k) / 2, tw * k, th * k};
    }
    if (image.type == Image::Type::Filled) {
        float fill = image.FillAmount();
        if (fill <= 0) return;
        switch (image.fillMethod) {
            case Image::FillMethod::Horizontal:
                if (image.fillOrigin == 1) {
                    // Filled from the right, the destination and the source lose the same share of
                    // their left side, so the picture is uncovered and not squeezed. A fill of
                    // 0.25 on 100 pixels starts 75 in and is 25 wide.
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
                    // DrawRadial puts the tint in its vertices, and a texture keeps the modulation
                    // of its last draw, so that goes back to neutral first.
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

// Renders each run to its own texture and places the pieces from the box's top-left corner, y
// downwards, in pixels at the canvas's scale. The label keeps a copy of the inputs it was built
// from.
void WindowSystem::Impl::BuildLabel(const Text& text, Label& label, Vector2 size, float scale) {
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
    // The alignment counts row by row with three columns each: 5 is column 2 and row 1, the right
    // side at middle height.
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
            // A run in the label's own colour already holds its alpha, and multiplying again would
            // count it twice, 0.5 becoming 0.25. A differently coloured run with alpha 0.8 in a
            // label at 0.5 ends at 0.4.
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
        // The tallest font height is centred in the line. With a line of 40, height 30 and ascent
        // 24 the baseline is 29 below y: a run with ascent 24 starts at 5, one with ascent 12 at
        // 17.
        float baseline = y + (lineH - height) / 2 + ascent;
        // Only now is the line's full width x known, so the pieces added since first are shifted
        // in a second pass.
        for (size_t i = first; i < label.pieces.size(); ++i) {
            label.pieces[i].place.x += left;
            label.pieces[i].place.y += baseline;
        }
        y += lineH;
    }
}

void WindowSystem::Impl::DrawText(const Text& text, const Canvas* root) {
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
        // Pieces are placed in label pixels and stretched to the box: 200 units at scale 2 were
        // rendered for 400 pixels, so a box now 200 wide gives a kx of 0.5.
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
void WindowSystem::Impl::DrawGradientPiece(const Piece& p, SDL_FRect dst,
                                           const ColorGradient& gradient) {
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
void WindowSystem::Impl::DrawMesh(const CanvasRenderer& mesh) {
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
        // Mesh points are offsets from the pivot, scaled but not turned: pivot (100, 200), scale 2
        // and point (10, 5) give (120, 210), which is row 390 on 600 rows.
        Vector2 at{pivot.x + m.vertices[i].x * scale.x, pivot.y + m.vertices[i].y * scale.y};
        v.position = {at.x, outHeight - at.y};
        v.color = color;
        // A mesh may carry fewer uv entries than vertices; the rest take (0, 0), the texture's
        // bottom-left corner.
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
void WindowSystem::Impl::Visit(GameObject* object, const Canvas* root, bool clipped, Rect clip) {
    // clip and clipped are this call's own copies, so narrowing them for the children leaves the
    // siblings' clip as it was.
    if (!object->IsAlive() || !object->ActiveInHierarchy()) return;
    RectTransform* mask = nullptr;
    for (const auto& b : object->Behaviours()) {
        if (!b->IsActiveAndEnabled()) continue;
        if (auto* image = dynamic_cast<Image*>(b.get())) {
            // The clip is set again before each graphic, since a subtree drawn earlier may have
            // left another one on the renderer.
            SetClip(clipped, clip);
            DrawImage(*image);
        } else if (auto* text = dynamic_cast<Text*>(b.get())) {
            SetClip(clipped, clip);
            DrawText(*text, root);
        } else if (auto* mesh = dynamic_cast<CanvasRenderer*>(b.get())) {
            SetClip(clipped, clip);
            DrawMesh(*mesh);
        } else if (auto* s = dynamic_cast<ScrollRect*>(b.get())) {
            // Only noted here and applied after the loop, so the object's own graphics, such as a
            // background, are not cut by its own mask. With several masks on one object the last
            // one counts.
            mask = s->ViewRect();
        } else if (dynamic_cast<RectMask2D*>(b.get())) {
            mask = object->GetComponent<RectTransform>();
        }
    }
    if (mask) {
        if (RectTransform* view = mask) {
            Rect viewRect = view->WorldRect();
            if (clipped) {
                // Nested masks can only shrink the clip; when nothing is left, the whole subtree
                // is skipped.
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

}  // namespace platform
