#pragma once

#include "platform/content/Assets.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/EngineHandle.h"

class StandController;

// Makes stand companions from the stand template, with the master configuration's companion
// records. One per arena.
class StandManager : public platform::Behaviour {
public:
    static constexpr const char* kTemplateName = "Stand";

    platform::TemplateRef standPrefab{kTemplateName};

    static platform::EngineHandle<StandManager> instance;
    // Found in the scene on first use.
    static StandManager* Instance();

    // A new stand of the companion `id`; none (logged) for an id no companion has, or without
    // the template.
    StandController* RequestStand(int id);
};
