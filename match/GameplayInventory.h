#pragma once

#include <vector>

#include "core/WebRecords.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/EngineHandle.h"
#include "platform/engine/Object.h"
#include "records/RecoveryInventory.h"

class ButtonConfiguration;

// The in-match bag of recovery items on the button panel: the execute button shows the selected
// item and uses it, the switch button selects the next. It is built for every life from the
// items the server allows (the match flow's list), and a use takes away every item of the used
// kind.
class GameplayInventory : public platform::Behaviour {
public:
    int index = 0;
    // The bag's own copy of the server's list it was built from: the match flow's list is never
    // changed here, so a life with no new list (the next round of a ranked match) still has it.
    std::vector<APIItemInventory> itemInventory;
    std::vector<RecoveryInventory> inventory;
    platform::Handle<ButtonConfiguration> executeButton;
    platform::Handle<ButtonConfiguration> switchButton;

    // The arena's bag; found in the scene when the HUD has not set it.
    static GameplayInventory* Instance();
    static platform::EngineHandle<GameplayInventory> instance;

    // Rebuilds the bag for a new life of the local fighter.
    void Init();
    // Selects the next item, the first after the last.
    void Change();
    // Uses the selected item: "UseItem" on the local fighter's calls.
    void Use();

private:
    void ResetButtons();
    void ShowSelected();
};
