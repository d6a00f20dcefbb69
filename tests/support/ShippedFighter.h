#pragma once

class OpponentInstance;
class PlayerInstance;

namespace testing_support {

// Fighters built by the shipped templates, outside a match: every part and body the game gives
// them, not yet configured by a spawn (no name, race or techniques). The game's content must be
// registered first (GameTest); without it the test fails and the call aborts.
PlayerInstance* MakeOwnFighter(const char* name);
OpponentInstance* MakeCopyFighter(const char* name);

}  // namespace testing_support
