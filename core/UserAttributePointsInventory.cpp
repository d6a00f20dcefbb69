/*
 * Tracks how many attribute points a slot has spent on each attribute and works out how many are
 * left. No free total is stored: it is computed from the account's level and the sum of the
 * entries, so a level gain counts at once. Equip checks that total, raises one entry and saves the
 * list under the selected slot.
 */
#include "core/UserAttributePointsInventory.h"

#include <algorithm>
#include <string>

#include "core/SlotSettings.h"
#include "core/StaticComponents.h"
#include "core/UserData.h"
#include "core/UserProfile.h"
#include "platform/content/Json.h"
#include "platform/engine/Log.h"

platform::EngineHandle<UserAttributePointsInventory> UserAttributePointsInventory::instance;

void UserAttributePointsInventory::Awake() {
    if (!instance) instance = this;
}

void UserAttributePointsInventory::Load(int slotIndex) {
    // Cleared before reading, so a slot with no readable entry starts with nothing spent.
    attributePoints.clear();
    const std::string text = SlotSettings::Read(kKey, slotIndex);
    if (text.empty()) return;
    auto read = platform::FromJsonText<std::vector<AttributePoint>>(
        text, "the stored attribute points of slot " + std::to_string(slotIndex));
    if (!read) {
        platform::Log::Error(read.ErrorMessage());
        return;
    }
    attributePoints = std::move(read.Value());
}

void UserAttributePointsInventory::Save(int slotIndex) const {
    SlotSettings::Write(kKey, slotIndex, platform::ToJson(attributePoints).dump());
}

void UserAttributePointsInventory::Clear(int slotIndex) {
    attributePoints.clear();
    // Saving the empty list overwrites the stored points; clearing memory alone would let the next
    // Load bring them back.
    Save(slotIndex);
}

// Despite its name this sums the points already spent; GetAvaiablePoints subtracts the result from
// the budget.
int UserAttributePointsInventory::CalculeAvaiablePoints() const {
    int spent = 0;
    for (const auto& point : attributePoints) spent += point.Amount;
    return spent;
}

int UserAttributePointsInventory::GetAvaiablePoints() const {
    StaticComponents* hub = StaticComponents::instance.Get();
    // Without a hub or profile the level counts as 0, which leaves the base points alone as the
    // budget.
    int level = hub && hub->UserProfile() ? hub->UserProfile()->userData.data.userData.level : 0;
    // At level 12 with 9 points spent this gives 5 + 12 - 9 = 8. Level 35 counts as 20, so the
    // budget does not exceed 25. The result is negative when the stored points add up to more than
    // the budget, which is why Equip tests for zero or less.
    return kBasePoints + std::min(level, kLevelCap) - CalculeAvaiablePoints();
}

int UserAttributePointsInventory::GetUsedPoint(AttributeType type) const {
    const AttributePoint* point = GetAttributePoint(type);
    return point ? point->Amount : 0;
}

const AttributePoint* UserAttributePointsInventory::GetAttributePoint(AttributeType type) const {
    for (const auto& point : attributePoints)
        if (point.Type == type) return &point;
    return nullptr;
}

void UserAttributePointsInventory::Equip(AttributeType type) {
    if (GetAvaiablePoints() <= 0) {
        platform::Log::Info("Points not avaiable");
        return;
    }
    auto it = std::find_if(attributePoints.begin(), attributePoints.end(),
                           [type](const AttributePoint& p) { return p.Type == type; });
    // An attribute gets its entry with its first point. insert returns the position of the new
    // element, which matters because growing the vector invalidates the old iterator.
    if (it == attributePoints.end())
        it = attributePoints.insert(attributePoints.end(), AttributePoint(type));
    it->Increase();
    StaticComponents* hub = StaticComponents::instance.Get();
    const CustomCharacter* slot =
        hub && hub->UserData() ? hub->UserData()->SelectedSlot() : nullptr;
    if (slot)
        Save(slot->slotId);
    else
        platform::Log::Error("no slot is selected: the attribute points are not stored");
}
