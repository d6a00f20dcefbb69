#pragma once

#include <functional>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

struct Background;
struct Map;
struct RoomProps;
class PlayerInstance;
namespace platform {
class GameObject;
class Text;
}  // namespace platform

// Sets the arena up once its scene has loaded: places the map of the joined room, asks the game
// server to join the match group, and configures camera, backgrounds, HUD and map sound; then
// owns the control window, the local-spawn notification and the team score board.
class GameplayConfiguration : public platform::Behaviour {
public:
    using OnPlayerSpawnX = platform::Event<PlayerInstance*>;

    // The steps of the set-up that belong to the arena's other parts: each part puts its step here
    // when the arena scene is built with it; a step not given is skipped.
    struct ArenaSteps {
        // The following camera on the map, from the spawn position.
        std::function<void(const ::Map&, platform::Vector2)> configureCamera;
        // The map's parallax backgrounds, placed at the spawn position.
        std::function<void(const ::Background&, platform::Vector2)> configureBackground;
        // The in-match HUD, ranked or not.
        std::function<void(bool isRankedMatch)> initializeHUD;
        // The match flow, with the callback to run when its curtain has opened.
        std::function<void(bool onLobby, bool isRankedMatch,
                           std::function<void()> onCloseAnimation)>
            initializeMatch;
        // The screen message box.
        std::function<void(const std::string& text)> showMessage;
    };
    ArenaSteps steps;

    // The in-match control window (buttons, joystick, bars).
    platform::Handle<platform::GameObject> gameplayWindow;
    // The authored record of the current map; none until Configure found it.
    const ::Map* map = nullptr;
    const ::Map* Map() const { return map; }
    // Told of every local spawn.
    OnPlayerSpawnX onPlayerSpawn;
    // Team points of a team match.
    int scoreTeam1 = 0;
    int scoreTeam2 = 0;
    platform::Handle<platform::Text> placarTeam1Text;
    platform::Handle<platform::Text> placarTeam2Text;

    // Called by the connection when the arena scene has loaded, with the room it entered and the
    // spawn position that came with it. A room whose map the catalogue lacks is refused: the
    // player leaves it and goes back to the menu with a notice.
    void Configure(const RoomProps& data, platform::Vector2 initialPosition);
    // Called by the connection when the match group is joined: the match flow starts.
    void OnPlayerJoinedGroup();
    // The locally owned fighter was created.
    void OnPlayerSpawn(PlayerInstance* player);
    void EnableGameplayWindow(bool enable);
    // A kill in a team match; `team` is the defeated player's side.
    void SetTeamPoint(const std::string& team);
};
