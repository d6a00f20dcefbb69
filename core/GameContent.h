#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <typeindex>
#include <utility>

#include "platform/engine/Result.h"

namespace platform {
class AssetManifest;
}

// The authored data the game runs on, loaded and checked once at start-up. Each subsystem keeps
// its own part (a struct of its folder, found by type), so adding a data file touches that folder
// only.
class GameContent {
public:
    std::filesystem::path dataDir;
    // The engine assets data files may name.
    std::shared_ptr<const platform::AssetManifest> assets;

    // The part a module loaded; a module reads only parts of modules loaded before it.
    template <class Part>
    const Part& Get() const {
        return *static_cast<const Part*>(parts.at(typeid(Part)).get());
    }
    template <class Part>
    void Set(Part part) {
        parts[typeid(Part)] = std::make_shared<Part>(std::move(part));
    }
    // A part of this copy alone: copies of a content share their parts until one is edited.
    template <class Part>
    Part& Edit() {
        auto edited = std::make_shared<Part>(Get<Part>());
        Part& result = *edited;
        parts[typeid(Part)] = std::move(edited);
        return result;
    }

private:
    std::map<std::type_index, std::shared_ptr<const void>> parts;
};

// One subsystem's share of the content: its data files, checks, templates and scenes. The
// composition root runs every module's steps in its order, one step for all modules at a time.
struct ContentModule {
    // Reads and checks the subsystem's data files into its part.
    platform::Result<void> (*load)(GameContent& content) = nullptr;
    // Registers its templates, scenes and texts with the running engine.
    platform::Result<void> (*registerContent)(const std::shared_ptr<const GameContent>& content) =
        nullptr;
    // Checks what needs every module's templates and scenes (names the data gives them).
    platform::Result<void> (*check)(const GameContent& content) = nullptr;
};

// Scene names and build indices.
inline constexpr const char* kStartScene = "Start";
inline constexpr const char* kMainScene = "Main";
inline constexpr const char* kArenaScene = "Multiplayer";
// The language the texts start in.
inline constexpr const char* kDefaultLanguage = "English";
