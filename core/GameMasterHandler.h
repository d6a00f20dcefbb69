#pragma once

#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/EngineHandle.h"
#include "platform/engine/Object.h"

// A privilege tag shown in brackets, coloured, before a staff member's name.
struct PrivilegiesData {
    int privilege = 0;
    // A colour for a rich-text colour tag, such as "#FFAA00".
    std::string colorHash;
    std::string tag;

    int Privilege() const { return privilege; }
    const std::string& ColorHash() const { return colorHash; }
    const std::string& Tag() const { return tag; }

    template <class V>
    void Fields(V& v) {
        v("privilege", privilege);
        v("colorHash", colorHash);
        v("tag", tag);
    }
};

// The scene's table of privilege tags.
class GameMasterHandler : public platform::Behaviour {
public:
    static constexpr const char* kTemplateName = "Game Master Handler";

    std::vector<PrivilegiesData> tags;

    // The cached table; found in the scene on first use, none when the scene has none.
    static platform::EngineHandle<GameMasterHandler> instance;
    static GameMasterHandler* Instance();

    // The first tag with that privilege, or none. Callers ask only for a non-zero privilege.
    const PrivilegiesData* Get(int privilege) const;

    template <class V>
    void Fields(V& v) {
        v("tags", tags);
    }
};
