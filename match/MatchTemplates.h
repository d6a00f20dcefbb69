#pragma once

// The objects the game server creates in the arena, registered as templates by name: "Room"
// (the match room) and "Player" (a fighter: the owner's template on its own client, the copy's
// on the others).
namespace MatchTemplates {

inline constexpr const char* kRoom = "Room";
inline constexpr const char* kPlayer = "Player";
inline constexpr const char* kPlayerOwner = "Player (owner)";
inline constexpr const char* kPlayerCopy = "Player (copy)";

void Register();

}  // namespace MatchTemplates
