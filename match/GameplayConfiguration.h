#pragma once

#include <functional>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Seam.h"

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

    // The steps of the set-up that belong to the arena's other parts: the arena's scene builder
    // connects each part's step when it builds that part; a step left empty is skipped and says
    // so once.
    struct ArenaSteps {
        template <class Signature>
        using Seam = platform::Seam<Signature>;

        // The following camera on the map, from the spawn position.
        Seam<void(const ::Map&, platform::Vector2)> configureCamera{
            "GameplayConfiguration.configureCamera"};
        // The map's parallax backgrounds, placed at the spawn position.
        Seam<void(const ::Background&, platform::Vector2)> configureBackground{
            "GameplayConfiguration.configureBackground"};
        // The in-match HUD, ranked or not.
        Seam<void(bool isRankedMatch)> initializeHUD{"GameplayConfiguration.initializeHUD"};
        // The match flow, with the callback to run when its curtain has opened.
        Seam<void(bool onLobby, bool isRankedMatch, std::function<void()> onCloseAnimation)>
            initializeMatch{"GameplayConfiguration.initializeMatch"};
        // The screen message box.
        Seam<void(const std::string& text)> showMessage{"GameplayConfiguration.showMessage"};
    };
    ArenaSteps steps;

    // The in-match control window (buttons, joystick, bars).
    platform::Handle<platform::GameObject> gameplayWindow;
    // The authored record of the current map; none until Configure found it.
    const ::Map* map = nullptr;
    const ::Map* Map() const { return map; }
    // The arena's start-up phase: from the set-up until the local fighter's first spawn. What
    // copies are told then (their transformations) shows at once, without its effects.
    bool ignoreEffect = false;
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
