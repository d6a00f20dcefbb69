/*
 * Holds the lists of known asset names and answers whether a typed reference is among them. The
 * reference's Kind picks the list at compile time, so a sprite name is never looked up among the
 * fonts. Load fills the lists through Fields.
 */
#pragma once

#include <filesystem>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/content/Assets.h"
#include "platform/engine/Result.h"

namespace platform {

// The names of the engine assets the program has, by kind: a data file may refer only to these.
class AssetManifest {
public:
    std::vector<std::string> sprites;
    std::vector<std::string> audioClips;
    std::vector<std::string> fonts;
    std::vector<std::string> animatorControllers;
    std::vector<std::string> templates;
    std::vector<std::string> materials;
    std::vector<std::string> tiles;
    // The file it came from, named in errors.
    std::string source = "asset manifest";

    static Result<AssetManifest> Load(const std::filesystem::path& file);

    // An empty name is looked up like any other, so callers that allow a reference to none test
    // IsNone first, as DataChecker does.
    template <class Kind>
    bool Contains(const AssetRef<Kind>& ref) const {
        return Contains(Names<Kind>(), ref.name);
    }

    // Load refuses keys not listed here, so a new list needs its line. source is left out and
    // cannot be set by the file.
    template <class V>
    void Fields(V& v) {
        v("sprites", sprites);
        v("audioClips", audioClips);
        v("fonts", fonts);
        v("animatorControllers", animatorControllers);
        v("templates", templates);
        v("materials", materials);
        v("tiles", tiles);
    }

private:
    // Any Kind without its own branch falls through to tiles, so a new kind must get one.
    template <class Kind>
    const std::vector<std::string>& Names() const {
        if constexpr (std::is_same_v<Kind, SpriteKind>)
            return sprites;
        else if constexpr (std::is_same_v<Kind, AudioClipKind>)
            return audioClips;
        else if constexpr (std::is_same_v<Kind, FontKind>)
            return fonts;
        else if constexpr (std::is_same_v<Kind, AnimatorControllerKind>)
            return animatorControllers;
        else if constexpr (std::is_same_v<Kind, TemplateKind>)
            return templates;
        else if constexpr (std::is_same_v<Kind, MaterialKind>)
            return materials;
        else
            return tiles;
    }
    static bool Contains(const std::vector<std::string>& names, const std::string& name);
};

}  // namespace platform
