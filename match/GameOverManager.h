#pragma once

#include <functional>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"
#include "platform/engine/Result.h"
#include "platform/engine/Seam.h"
#include "records/GameOverData.h"

// The end of a scored match: the "Game Over" window with the kills, deaths and score and the
// coins won, then the account's refresh from the web backend, then the level-up window when the
// account's level rose, else the way back to the menu.
class GameOverManager : public platform::Behaviour {
public:
    static constexpr const char* kTrophyIcon = "Icons/Generics/[Icon][1] Trophy";

    GameOverData gameOverData;

    // LevelUpManager.Open: the level-up window of the new level.
    platform::Seam<void(int level)> openLevelUp{"GameOverManager.openLevelUp"};

    // "OnRoomResult": the match result; an empty or unreadable one is logged and shows nothing.
    void Configure(const std::string& data, bool isRankedMatch);
    // Leaves the arena for the menu scene.
    void LeaveRoom();

    static int GetTotalDefeat(const GameOverData& data);
    static int GetTotalDefeated(const GameOverData& data);
    // The result as the window shows it: kills and deaths summed over the characters. An error
    // for a result that does not read.
    static platform::Result<GameOverData> Read(const std::string& data);

private:
    void OpenWindow();
    void RefreshAccount();
};
