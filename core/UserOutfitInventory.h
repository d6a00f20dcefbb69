#pragma once

#include <optional>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/EngineHandle.h"
#include "platform/engine/Object.h"
#include "records/InventoryElement.h"

class BaseOutfitPiece;
struct RaceObject;

// The outfit of the slot last loaded: the list the wardrobe edits, stored on the device under the
// slot only when a caller saves it. A part of the service hub.
class UserOutfitInventory : public platform::Behaviour {
public:
    static constexpr const char* kKey = "customOutfit";

    std::vector<InventoryElement> inventory;

    // The live store, or none.
    static platform::EngineHandle<UserOutfitInventory> instance;

    const std::vector<InventoryElement>& OutfitInventory() const { return inventory; }

    // The stored outfit of `slot`, which becomes the loaded one; none when nothing (or nothing
    // readable) is stored. A slot without a stored outfit then wears its race's default outfit
    // (not stored), never the outfit of the slot loaded before; without a known race it wears
    // nothing.
    std::optional<std::vector<InventoryElement>> Load(int slot);
    void Save(int slot) const;
    // Replaces the loaded outfit; nothing is stored.
    void OverrideOutfit(std::vector<InventoryElement> outfit) { inventory = std::move(outfit); }
    void Clear() { inventory.clear(); }
    // A new slot's outfit: the race's default pieces, stored for the slot.
    void RegisterInventory(const RaceObject& targetRace, int targetSlot);
    // Clears the place of `item` on `layer` in `targetInventory` (its type on that layer; every
    // layer for Layer1) and returns the element that would fill it; it is not added.
    static InventoryElement CreateInventoryElement(const BaseOutfitPiece& item, ItemLayer layer,
                                                   std::vector<InventoryElement>& targetInventory);
    // The race's default outfit, its entries missing from the catalogue left out (and logged).
    static std::vector<InventoryElement> DefaultOutfit(const RaceObject& race);
    void RegisterElement(InventoryElement element) { inventory.push_back(std::move(element)); }

    InventoryElement* Get(ItemType type, ItemLayer layer) { return GetInventoryItem(type, layer); }
    InventoryElement* GetInventoryItem(ItemType type, ItemLayer layer);
    InventoryElement* GetInventoryItem(ItemType type);
    InventoryElement* GetInventoryItem(ItemType type, InventoryElementOrigin originType);

    // The removals walk from the last element to the first and store nothing.
    static void RemoveInventoryItem(ItemType type, std::vector<InventoryElement>& targetInventory);
    static void RemoveInventoryItem(ItemType type, ItemLayer layer,
                                    std::vector<InventoryElement>& targetInventory);
    static void RemoveInventoryItem(ItemType type, ItemLayer layer, InventoryElementOrigin origin,
                                    std::vector<InventoryElement>& targetInventory);
    // Every element of that type, each logged as removed.
    void RemoveInventoryItem(ItemType type);

protected:
    void Awake() override;
};
