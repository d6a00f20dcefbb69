/*
 * Keeps the bag as two lists: the server's items, and those the game database knows as recovery
 * items, with `index` marking the selected one. Init rebuilds both and sets the buttons, Change
 * moves the selection, and Use removes the used kind before sending the item's id through the
 * local fighter's RPCS. Init has to run for each life, since Use only ever shortens the list.
 */
#include "match/GameplayInventory.h"

#include "core/GameDatabase.h"
#include "core/StaticComponents.h"
#include "fighters/GlobalInput.h"
#include "fighters/PlayerInstance.h"
#include "match/GameplayManager.h"
#include "match/RPCS.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "ui/ButtonConfiguration.h"

platform::EngineHandle<GameplayInventory> GameplayInventory::instance;

GameplayInventory* GameplayInventory::Instance() {
    // The scene is searched only while no live bag is registered; the result is kept for later
    // calls.
    if (!instance) instance = platform::GameObject::FindObjectOfType<GameplayInventory>();
    return instance.Get();
}

void GameplayInventory::ResetButtons() {
    for (auto* button : {executeButton.Get(), switchButton.Get()}) {
        if (!button) continue;
        button->SetInteractable(false);
        button->Enable(false);
    }
}

void GameplayInventory::ShowSelected() {
    ButtonConfiguration* execute = executeButton.Get();
    // The range check covers an empty bag too, in which case the icon stays as it was.
    if (!execute || index < 0 || index >= static_cast<int>(inventory.size())) return;
    const RecoveryInventoryItem* item = inventory[index].item;
    execute->SetIcon(item ? item->UIIcon() : platform::Sprite{});
}

void GameplayInventory::Init() {
    itemInventory.clear();
    inventory.clear();
    index = 0;
    // Without a match flow the copy stays empty and the bag ends up with both buttons off.
    if (const GameplayManager* flow = GameplayManager::Instance())
        itemInventory = flow->ItemInventory();
    if (itemInventory.empty()) {
        ResetButtons();
        return;
    }
    StaticComponents* hub = StaticComponents::instance.Get();
    GameDatabase* tables = hub ? hub->GameDatabase.get() : nullptr;
    for (const APIItemInventory& element : itemInventory) {
        const RecoveryInventoryItem* item =
            tables ? tables->GetRecoveryItem(element.itemId) : nullptr;
        // Items the tables do not know are left out, so this list can be shorter than
        // itemInventory, and is empty when there are no tables.
        if (item) inventory.push_back({item});
    }
    // Both buttons start off and are switched on by count: none for an empty bag, execute for one
    // item, both from two on.
    ResetButtons();
    if (inventory.empty()) return;
    if (ButtonConfiguration* execute = executeButton.Get()) {
        execute->SetInteractable(true);
        execute->Enable(true);
    }
    ShowSelected();
    if (inventory.size() >= 2)
        if (ButtonConfiguration* next = switchButton.Get()) {
            next->SetInteractable(true);
            next->Enable(true);
        }
}

void GameplayInventory::Change() {
    if (inventory.empty()) return;
    // Wraps around: with three items the index goes 0, 1, 2, 0.
    index = (index + 1) % static_cast<int>(inventory.size());
    ShowSelected();
}

void GameplayInventory::Use() {
    if (inventory.empty() || index < 0 || index >= static_cast<int>(inventory.size())) return;
    const RecoveryInventoryItem* used = inventory[index].item;
    if (!used) {
        platform::Log::Warning("Trying to use a null object");
        return;
    }
    const int itemId = used->Id();
    const RecoveryItemType kind = used->RecoveryType();
    // The whole kind goes, not just the selected entry: a bag of kinds A, B, A used at index 0
    // keeps only B.
    std::erase_if(inventory, [kind](const RecoveryInventory& entry) {
        return entry.item && entry.item->RecoveryType() == kind;
    });
    // The old index may lie past the end of the shortened list, so the selection returns to the
    // first entry.
    index = 0;
    if (inventory.empty())
        ResetButtons();
    else
        ShowSelected();
    GlobalInput* bridge = GlobalInput::instance.Get();
    PlayerInstance* fighter = bridge ? bridge->Instance() : nullptr;
    if (RPCS* calls = fighter ? fighter->NetworkPlayer() : nullptr) calls->UseInventoryItem(itemId);
    // With one item left there is nothing to switch to; the button stays enabled but no longer
    // reacts. An emptied bag was already handled by ResetButtons.
    if (inventory.size() == 1)
        if (ButtonConfiguration* next = switchButton.Get()) next->SetInteractable(false);
}
