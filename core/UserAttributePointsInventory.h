#pragma once

#include <vector>

#include "core/AttributePoint.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/EngineHandle.h"
#include "platform/engine/Object.h"

// The attribute points the slot last loaded has spent, stored under the selected slot as they
// change. A part of the service hub.
class UserAttributePointsInventory : public platform::Behaviour {
public:
    static constexpr const char* kKey = "attributePointInventory";
    // Points every slot has before the account's level adds to them, and the highest level that
    // counts.
    static constexpr int kBasePoints = 5;
    static constexpr int kLevelCap = 20;

    std::vector<AttributePoint> attributePoints;

    static platform::EngineHandle<UserAttributePointsInventory> instance;

    const std::vector<AttributePoint>& AttributePoints() const { return attributePoints; }

    // The stored points of the slot; none stored empties the list.
    void Load(int slotIndex);
    void Save(int slotIndex) const;
    // Empties the list and stores it under `slotIndex`.
    void Clear(int slotIndex);
    // The points spent.
    int CalculeAvaiablePoints() const;
    // The points still free: 5 + the account's level (at most 20) - the points spent.
    int GetAvaiablePoints() const;
    int GetUsedPoint(AttributeType type) const;
    const AttributePoint* GetAttributePoint(AttributeType type) const;
    // Spends one free point on the attribute and stores; without a free point nothing changes.
    void Equip(AttributeType type);

protected:
    void Awake() override;
};
