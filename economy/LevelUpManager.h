#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Seam.h"
#include "records/LevelUPData.h"

// The arena's level-up window: the new level's coin rewards, downloaded from the web backend,
// and from it the way back to the menu.
class LevelUpManager : public platform::Behaviour {
public:
    LevelUPData data;
    int targetLevel = 0;

    // GameplayManager.RequestLoadMainScene.
    platform::Seam<void()> leaveRoom{"LevelUpManager.leaveRoom"};

    void Open(int targetLevel);
    void LeaveRoom();

private:
    void OpenWindow();
};
