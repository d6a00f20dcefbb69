#pragma once

#include <memory>

class GameContent;

// The objects the game server creates in the arena, registered as templates by name: "Room"
// (the match room) and "Player" (a fighter: the owner's template on its own client, the copy's
// on the others).
namespace MatchTemplates {

inline constexpr const char* kRoom = "Room";
inline constexpr const char* kPlayer = "Player";
inline constexpr const char* kPlayerOwner = "Player (owner)";
inline constexpr const char* kPlayerCopy = "Player (copy)";

// The fighter templates take the local fighter's authored movement numbers from `content`.
void Register(const std::shared_ptr<const GameContent>& content);

}  // namespace MatchTemplates
