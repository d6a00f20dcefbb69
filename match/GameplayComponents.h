#pragma once

#include "core/GameStyle.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/EngineHandle.h"
#include "platform/engine/Object.h"

class ControllerUpdate;
class PlayerManager;

// The arena's registry of its single instances, reached through `instance`. Its other entries
// join as their parts are written.
class GameplayComponents : public platform::Behaviour {
public:
    platform::Handle<::PlayerManager> PlayerManager;
    // The arena's own update scheduler (position sync, shots, NPC walkers, parallax layers). The
    // field hides Behaviour::Update, which the registry does not take.
    platform::Handle<ControllerUpdate> Update;
    ::GameStyle GameStyle;

    // Set when the registry object is created.
    static platform::EngineHandle<GameplayComponents> instance;

protected:
    void Awake() override;
};
