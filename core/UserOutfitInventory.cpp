/*
 * Keeps one slot's outfit as a list of elements, reads and writes it through the slot settings,
 * and builds a default from the slot's race when no stored outfit can be read. Loading goes from
 * stored text through the parser to the list, or else through the hub to the race's default
 * entries. The object does not remember which slot it loaded, so the caller must pass the matching
 * id to Save. Edits reach the device only through that call.
 */
#include "core/UserOutfitInventory.h"

#include "appearance/RaceObject.h"
#include "core/GameSettings.h"
#include "core/SlotSettings.h"
#include "core/StaticComponents.h"
#include "core/UserData.h"
#include "platform/engine/Log.h"

platform::EngineHandle<UserOutfitInventory> UserOutfitInventory::instance;

namespace {

// Walks backwards so that an erase shifts only elements already tested: in A B C, erasing B moves
// C to index 1, but C was tested at index 2. The test comes before the decrement, so the unsigned
// index never wraps inside the body and an empty list skips it.
template <class Match>
void RemoveWhere(std::vector<InventoryElement>& list, Match match) {
    for (size_t i = list.size(); i-- > 0;)
        if (match(list[i])) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
}

// The race of a slot of the account, or none.
const RaceObject* RaceOfSlot(int slot) {
    StaticComponents* hub = StaticComponents::instance.Get();
    // A missing hub, slot store or settings object ends in none, which Load turns into an empty
    // outfit.
    if (!hub || !hub->UserData() || !hub->gameSettings) return nullptr;
    auto custom = hub->UserData()->GetSlot(slot);
    return custom ? hub->gameSettings->GetRace(custom->raceId) : nullptr;
}

}  // namespace

void UserOutfitInventory::Awake() {
    // The first store to wake takes the handle; a later one leaves it alone.
    if (!instance) instance = this;
}

std::optional<std::vector<InventoryElement>> UserOutfitInventory::Load(int slot) {
    const std::string text = SlotSettings::Read(kKey, slot);
    if (!text.empty()) {
        auto read =
            ReadInventoryElements(text, "the stored outfit of slot " + std::to_string(slot));
        if (read) {
            inventory = std::move(read.Value());
            // The caller gets a copy, so changing it does not change the loaded outfit.
            return inventory;
        }
        // Unreadable text is logged and then treated like absent text. The stored text itself
        // stays until a Save for this slot.
        platform::Log::Error(read.ErrorMessage());
    }
    const RaceObject* race = RaceOfSlot(slot);
    inventory = race ? DefaultOutfit(*race) : std::vector<InventoryElement>{};
    // None is returned although the list now holds the default, so the caller can tell a default
    // from a stored outfit.
    return std::nullopt;
}

void UserOutfitInventory::Save(int slot) const {
    SlotSettings::Write(kKey, slot, WriteInventoryElements(inventory));
}

InventoryElement UserOutfitInventory::CreateInventoryElement(
    const BaseOutfitPiece& item, ItemLayer layer, std::vector<InventoryElement>& targetInventory) {
    // Layer1 clears the type on every layer, while another layer clears only its own place and
    // leaves Layer1 under it.
    if (layer != ItemLayer::Layer1)
        RemoveInventoryItem(item.type, layer, targetInventory);
    else
        RemoveInventoryItem(item.type, targetInventory);
    // Copied, so that recolouring the element leaves the catalogue piece unchanged.
    std::vector<int> colors = item.colorSlot;
    InventoryElement element(item.id, item.type, layer, std::move(colors));
    element.originType = InventoryElementOrigin::Base;
    return element;
}

std::vector<InventoryElement> UserOutfitInventory::DefaultOutfit(const RaceObject& race) {
    std::vector<InventoryElement> outfit;
    for (const OutfitElement& entry : race.defaultElement) {
        auto piece = race.outfitDatabase.GetItem(entry.type, entry.itemId);
        if (!piece) {
            platform::Log::Warning("defaultElement with ID: ", entry.itemId, "is null");
            continue;
        }
        // Each entry first clears its place among those already added, so the order of the
        // defaults matters. Two entries of one type, Layer2 then Layer1, leave only the second;
        // Layer1 then Layer2 leaves both.
        InventoryElement element = CreateInventoryElement(*piece, entry.layer, outfit);
        outfit.push_back(std::move(element));
    }
    return outfit;
}

void UserOutfitInventory::RegisterInventory(const RaceObject& targetRace, int targetSlot) {
    inventory = DefaultOutfit(targetRace);
    Save(targetSlot);
}

// The pointer leads into the list, so edits through it change the loaded outfit. It goes stale
// when the list is replaced or elements are added or removed.
InventoryElement* UserOutfitInventory::GetInventoryItem(ItemType type, ItemLayer layer) {
    for (auto& element : inventory)
        if (element.Type == type && element.Layer == layer) return &element;
    return nullptr;
}

// With the type on several layers, list order decides, not the layer.
InventoryElement* UserOutfitInventory::GetInventoryItem(ItemType type) {
    for (auto& element : inventory)
        if (element.Type == type) return &element;
    return nullptr;
}

InventoryElement* UserOutfitInventory::GetInventoryItem(ItemType type,
                                                        InventoryElementOrigin originType) {
    for (auto& element : inventory)
        if (element.Type == type && element.originType == originType) return &element;
    return nullptr;
}

void UserOutfitInventory::RemoveInventoryItem(ItemType type,
                                              std::vector<InventoryElement>& targetInventory) {
    RemoveWhere(targetInventory, [type](const InventoryElement& e) { return e.Type == type; });
}

void UserOutfitInventory::RemoveInventoryItem(ItemType type, ItemLayer layer,
                                              std::vector<InventoryElement>& targetInventory) {
    RemoveWhere(targetInventory, [type, layer](const InventoryElement& e) {
        return e.Type == type && e.Layer == layer;
    });
}

void UserOutfitInventory::RemoveInventoryItem(ItemType type, ItemLayer layer,
                                              InventoryElementOrigin origin,
                                              std::vector<InventoryElement>& targetInventory) {
    RemoveWhere(targetInventory, [type, layer, origin](const InventoryElement& e) {
        return e.Type == type && e.Layer == layer && e.originType == origin;
    });
}

void UserOutfitInventory::RemoveInventoryItem(ItemType type) {
    // Logging inside the test works because RemoveWhere calls it once per element and erases
    // exactly those it accepts.
    RemoveWhere(inventory, [type](const InventoryElement& e) {
        if (e.Type != type) return false;
        platform::Log::Info("Removed: ", ItemTypeName(e.Type));
        return true;
    });
}
