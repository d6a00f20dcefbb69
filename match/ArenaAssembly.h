#pragma once

namespace platform {
class Transform;
}
class BasePlayerInstance;
class CharacterOutfit;
class GameplayManager;
class PlayerConfiguration;
class RPCS;
class Room;
struct RespawnData;

// Where the arena connects the match room, the match flow and the owner's call table to the
// arena parts in the build. Each connection finds its part when it is called (through the arena's
// registry or the map's runtime), so a part made later or already gone is no fault: the call then
// does nothing. The reactions whose parts are not built stay empty (docs/unconnected-seams.txt).
namespace ArenaAssembly {

// The room's template: tiles and hazards, damage numbers, explosions, the control window, team
// points, the KO camera, the log and chat, the defeat and the owner's spawn.
void ConnectRoom(Room& room);
// The arena's scene builder: the stand button, the control window, the map's hunt flag, the
// selected slot's spawn request and the menu music.
void ConnectMatchFlow(GameplayManager& manager);
// The owner's fighter template: the camera placed by a pipe teleport.
void ConnectOwnerCalls(RPCS& calls);
// Both fighter templates: the face portrait of the HUD that shows the fighter.
void ConnectConfiguration(PlayerConfiguration& configuration);
// Both fighter templates: the arena effects manager's spark of an upgrade level and its floor
// charge, which the outfit wears.
void ConnectOutfit(CharacterOutfit& outfit);

// Both fighter templates: the teleport's vanishing effect another player's fighter replays at
// `fighter`, from the arena's table of teleport styles.
void ConnectFighterCalls(RPCS& calls, platform::Transform& fighter);

// The spawn request of the selected character slot, from its stores: its name, race, alignment,
// vocation, outfit, techniques, spent attribute points, animation variants and transformation
// choice, with the account's guild. Without a selected slot, the current slot's id alone.
RespawnData SelectedCharacter();

}  // namespace ArenaAssembly
