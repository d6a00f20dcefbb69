#pragma once

#include "core/GameStyle.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/EngineHandle.h"
#include "platform/engine/Object.h"

class BackgroundConfiguration;
class CameraEffects;
class ControllerUpdate;
class FXPooling;
class GameplayChat;
class GameplayConfiguration;
class GameplayDatabase;
class GameplayUI;
class InteractableManager;
class PlayerCamera;
class PivotPooling;
class PlayerManager;
namespace platform {
class GameObject;
}

// The arena's registry of its single instances, reached through `instance`. The entries of the
// arena's other parts (bubbles, announcer, keyboard, game-over window) join as those parts are
// written.
class GameplayComponents : public platform::Behaviour {
public:
    platform::Handle<::PlayerManager> PlayerManager;
    platform::Handle<::GameplayDatabase> GameplayDatabase;
    platform::Handle<GameplayConfiguration> arenaConfig;
    // The in-match interface.
    platform::Handle<GameplayUI> MatchUI;
    // The camera rig that follows the local fighter.
    platform::Handle<PlayerCamera> playerCamera;
    // Its shake and death zoom.
    platform::Handle<CameraEffects> CameraFX;
    // The map's parallax backgrounds.
    platform::Handle<BackgroundConfiguration> backgroundConfiguration;
    // The in-match chat and event log.
    platform::Handle<GameplayChat> Chat;
    // Floating combat texts.
    platform::Handle<::FXPooling> FXPooling;
    // The rotation points fighters turn about while they aim a technique.
    platform::Handle<::PivotPooling> PivotPooling;
    ::GameStyle GameStyle;
    // The arena's own update scheduler (position sync, shots, NPC walkers, parallax layers). The
    // field hides Behaviour::Update, which the registry does not take.
    platform::Handle<ControllerUpdate> Update;
    // The looping aura sound, on while a fighter charges or transforms.
    platform::Handle<platform::GameObject> auraSound;
    // The hotspot dispatcher.
    platform::Handle<::InteractableManager> InteractableManager;

    // Set when the registry object is created.
    static platform::EngineHandle<GameplayComponents> instance;

    // Shows or hides the aura sound when the arena has one.
    void EnableAuraSound(bool on);

protected:
    void Awake() override;
    // The arena ends: the mission hub forgets the arena's subscribers.
    void OnDisable() override;
};
