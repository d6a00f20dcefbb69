#pragma once

#include <string>

namespace platform {

// A reference by name to an engine asset (sprite, clip, font, animation controller, template,
// drawing material, tile). An empty name is none. Data files hold the name as a string.
template <class Kind>
struct AssetRef {
    static constexpr bool kAssetRef = true;
    std::string name;

    AssetRef() = default;
    AssetRef(std::string n) : name(std::move(n)) {}
    AssetRef(const char* n) : name(n) {}
    bool IsNone() const { return name.empty(); }
    explicit operator bool() const { return !name.empty(); }
    bool operator==(const AssetRef&) const = default;
};

struct SpriteKind {};
struct AudioClipKind {};
struct FontKind {};
struct AnimatorControllerKind {};
struct TemplateKind {};
struct MaterialKind {};
struct TileKind {};

using Sprite = AssetRef<SpriteKind>;
using AudioClip = AssetRef<AudioClipKind>;
using Font = AssetRef<FontKind>;
using AnimatorController = AssetRef<AnimatorControllerKind>;
using TemplateRef = AssetRef<TemplateKind>;
using Material = AssetRef<MaterialKind>;
// A tile of a tile grid; two cells hold the same tile when they name the same asset.
using Tile = AssetRef<TileKind>;

}  // namespace platform
