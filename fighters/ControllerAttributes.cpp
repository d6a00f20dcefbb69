/*
 * Holds a fighter's configured state and answers queries on it. Configure stores the race first,
 * because each equipped technique is looked up in that race's technique table. Attribute data then
 * sets the permissions and factors, and the walking speed is derived from the factors. Techniques
 * live in two lists, the stored records and the run-time records built from them, joined by slot
 * index; a third list counts per-match charges. JSON that does not parse is logged and leaves the
 * current state as it was.
 */
#include "fighters/ControllerAttributes.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "appearance/RaceObject.h"
#include "core/Orvane.h"
#include "core/StaticComponents.h"
#include "core/UserAbilityInventory.h"
#include "core/WebRecords.h"
#include "platform/content/Json.h"
#include "platform/engine/Log.h"
#include "records/ColorObject.h"
#include "records/TechniqueSettings.h"
#include "techniques/TechniqueSettingsDatabase.h"

using platform::Log;

namespace {

// Without a hub or its settings the rule counts as off, so the permissions alone decide.
bool RequireLicense() {
    StaticComponents* hub = StaticComponents::instance.Get();
    return hub && hub->Orvane() && hub->Orvane()->RequireLicenseToUseSkills();
}

// Without an inventory nothing counts as equipped, so with the license rule on every permission
// checked this way is refused.
bool Equipped(int abilityId) {
    UserAbilityInventory* store = UserAbilityInventory::instance.Get();
    return store && store->AlreadyEquipped(abilityId);
}

}  // namespace

ControllerAttributes::ControllerAttributes() = default;
ControllerAttributes::~ControllerAttributes() = default;

// Walks the enum's numeric range, so the types from Power to FlyEnergyRate must stay contiguous.
// The order matters too: At reads these entries by position, not by type.
std::vector<AttributeFactor> ControllerAttributes::DefaultAttributes() {
    std::vector<AttributeFactor> factors;
    for (int type = int(AttributeType::Power); type <= int(AttributeType::FlyEnergyRate); ++type)
        factors.emplace_back(static_cast<AttributeType>(type), 0.f);
    return factors;
}

// The range check lets a shorter authored list read as 0 instead of reading past its end.
float ControllerAttributes::At(size_t position) const {
    if (position >= attributeData.size()) {
        Log::Error("the fighter's attributes have no position ", position);
        return 0;
    }
    return attributeData[position].value;
}

// Must run before techniques are added, since Build needs raceObject. The race record is kept by
// pointer, not copied, so it has to outlive its use here. With no race or no matching alignment
// record the alignment falls back to Good.
void ControllerAttributes::Configure(const ::RaceObject* raceRecord,
                                     std::vector<APICharacterUpgrade> upgrades, int alignmentId) {
    raceObject = raceRecord;
    upgradeData = std::move(upgrades);
    // An unknown race (a spawn value from the server) leaves no alignment record.
    if (!raceRecord) Log::Error("fighter configured without a race record");
    alignmentProperty = raceRecord ? raceRecord->GetAlignment(alignmentId) : nullptr;
    alignment = alignmentProperty ? alignmentProperty->alignment : Transformation::Good;
}

// Sets permissions and jump speeds only; the factors inside the data are applied by the JSON
// overload.
void ControllerAttributes::ConfigureAttribute(const AttributeData& data) {
    const bool license = RequireLicense();
    // With the rule on, a permission also needs its ability item equipped on the slot.
    auto allowed = [license](bool permission, int abilityId) {
        return permission && (!license || Equipped(abilityId));
    };
    // Assigned before the extra jump is appended, so configuring twice does not pile up jumps:
    // data with one speed of 8 and an allowed extra jump gives 8, 6 each time. Speeds added
    // through InsertJump are dropped.
    JumpSpeed = data.jumpData;
    flyEnergyRate = 2;
    soulRate = 2;
    if (allowed(data.canExtraJump, kExtraJump)) JumpSpeed.push_back(kExtraJumpSpeed);
    canFly = allowed(data.canFly, kFly);
    canDash = allowed(data.canDash, kDash);
    // The three dash flags share one permission but each asks for its own item, so under the
    // license rule a fighter may dash on the ground and not in the air.
    canDashOnAir = allowed(data.canDash, kDashOnAir);
    canDashReverse = allowed(data.canDash, kDashReverse);
    canTeleport = allowed(data.canTeleport, kTeleport);
    canClimb = allowed(data.canClimb, kClimb);
    // Without the rule these two keep what they were.
    if (license) {
        canReverseTeleport = allowed(data.canTeleport, kReverseTeleport);
        canTeleportOnAir = allowed(data.canTeleport, kTeleportOnAir);
    }
}

void ControllerAttributes::ConfigureAttribute(const std::string& json) {
    auto data = platform::FromJsonText<AttributeData>(json, "attribute data");
    if (!data) {
        Log::Error("attributes ignored: ", data.ErrorMessage());
        return;
    }
    ConfigureAttribute(data.Value());
    OverrideAttribute(data.Value().attributeData);
    // Comes last because it copies the speed factor, which the override above may just have
    // changed.
    ResetSpeed();
}

// Changes values in place and never adds or reorders entries, which keeps the positions At relies
// on. A type the fighter lacks is ignored, and when a type occurs twice in the factors the last
// one wins.
void ControllerAttributes::OverrideAttribute(const std::vector<AttributeFactor>& factors) {
    for (auto& entry : attributeData)
        for (const auto& factor : factors)
            if (factor.Type == entry.Type) entry.value = factor.value;
}

namespace {

// An empty result means the text did not parse; an empty list is a valid result, after which the
// JSON override still resets the speed.
std::optional<std::vector<AttributeFactor>> ParseFactors(const std::string& json) {
    auto factors = platform::FromJsonText<std::vector<AttributeFactor>>(json, "attribute factors");
    if (!factors) {
        Log::Error("attribute factors ignored: ", factors.ErrorMessage());
        return std::nullopt;
    }
    return std::move(factors.Value());
}

}  // namespace

void ControllerAttributes::OverrideAttribute(const std::string& json) {
    auto factors = ParseFactors(json);
    if (!factors) return;
    OverrideAttribute(*factors);
    ResetSpeed();
}

void ControllerAttributes::UpdateAttributes(const std::string& json) {
    if (auto factors = ParseFactors(json)) OverrideAttribute(*factors);
}

// ---- techniques ---------------------------------------------------------------------------------

std::vector<ColorObject> ControllerAttributes::GetColorObject(const std::vector<int>& colors) {
    std::vector<ColorObject> entries;
    StaticComponents* hub = StaticComponents::instance.Get();
    if (!hub) return entries;
    for (int id : colors)
        if (const ColorObject* entry = hub->GetColor(id)) entries.push_back(*entry);
    return entries;
}

// Adds a run-time record only when the race's table knows the technique. The colours are kept
// twice, as ids and as palette entries, and the two can differ in length because unknown ids yield
// no entry.
bool ControllerAttributes::Build(const ::LocalTechniqueData& record) {
    const TechniqueSettingsDatabase* table =
        raceObject && raceObject->techniqueData ? raceObject->techniqueData.get() : nullptr;
    const auto* property = table ? table->GetTechniqueProperty(record.Id) : nullptr;
    if (!property) {
        Log::Error("technique ", record.Id, " of slot ", record.slotIndex,
                   " is not in the race's technique table; not equipped");
        return false;
    }
    techniqueReference = property->Data;
    techniqueData.emplace_back(property->Data, record.GetFirst(), record.Id,
                               GetColorObject(record.colorData), record.colorData, record.slotIndex,
                               record.helperId);
    // This is a copy of the newest record, so later colour changes in techniqueData do not reach
    // it.
    techniqueObjectReference = techniqueData.back();
    return true;
}

void ControllerAttributes::ConfigureTechnique(const std::vector<::LocalTechniqueData>& techniques) {
    localTechniqueData = techniques;
    // Rebuilt from scratch: records of an earlier list would shadow the new ones by id.
    techniqueData.clear();
    for (const auto& record : localTechniqueData) Build(record);
}

// The stored record stays even when Build fails, so GetLocalTechnique can find a slot for which
// GetTechniqueBySlot returns null.
void ControllerAttributes::InsertTechnique(const ::LocalTechniqueData& technique) {
    localTechniqueData.push_back(technique);
    Build(technique);
}

void ControllerAttributes::RemoveTechnique(int slotIndex) {
    // Walks backwards so that an erase shifts only entries already visited. With three entries i
    // takes 2, 1, 0, and every entry with the slot goes, duplicates included.
    for (size_t i = localTechniqueData.size(); i-- > 0;)
        if (localTechniqueData[i].slotIndex == slotIndex)
            localTechniqueData.erase(localTechniqueData.begin() + static_cast<ptrdiff_t>(i));
    for (size_t i = techniqueData.size(); i-- > 0;)
        if (techniqueData[i].slotIndex == slotIndex)
            techniqueData.erase(techniqueData.begin() + static_cast<ptrdiff_t>(i));
}

// The replacement goes to the end of both lists, which matters to the colour override that works
// by position. If the race lacks the new technique, the slot is left without a run-time record.
void ControllerAttributes::OverrideTechnique(const ::LocalTechniqueData& technique) {
    RemoveTechnique(technique.slotIndex);
    InsertTechnique(technique);
}

// The first match wins when a technique sits on several slots. The pointer refers into the vector,
// so adding or removing techniques invalidates it.
const TechniqueCustomObject* ControllerAttributes::GetTechnique(int id) const {
    for (const auto& t : techniqueData)
        if (t.techniqueId == id) return &t;
    return nullptr;
}

const TechniqueCustomObject* ControllerAttributes::GetTechniqueBySlot(int index) const {
    for (const auto& t : techniqueData)
        if (t.slotIndex == index) return &t;
    return nullptr;
}

const ::LocalTechniqueData* ControllerAttributes::GetLocalTechnique(int slotIndex) const {
    for (const auto& t : localTechniqueData)
        if (t.slotIndex == slotIndex) return &t;
    return nullptr;
}

void ControllerAttributes::OverrideTechniqueColor(int colorIndex) {
    isOverrideTechniqueColor = true;
    for (auto& t : techniqueData) t.OverrideColor(colorIndex);
}

void ControllerAttributes::OverrideTechniqueColor(const std::vector<::TechniqueData>& colors) {
    isOverrideTechniqueColor = false;
    // By position; a shorter list leaves the later records as they are.
    size_t count = std::min(colors.size(), techniqueData.size());
    for (size_t i = 0; i < count; ++i) {
        techniqueData[i].colorData = colors[i].techniqueColor;
        // Ids and palette entries are replaced together so that they keep describing the same
        // colours.
        techniqueData[i].colorObject = GetColorObject(colors[i].techniqueColor);
    }
}

const APICharacterUpgrade* ControllerAttributes::GetUpgrade(AttributeType type) const {
    for (const auto& u : upgradeData)
        if (u.upgradeType == type) return &u;
    return nullptr;
}

// ---- per-match charges --------------------------------------------------------------------------

void ControllerAttributes::RegisterTechniqueOnInventory(int index, int amount) {
    for (const auto& entry : techniqueInventory)
        if (entry.techniqueIndex == index) return;
    techniqueInventory.emplace_back(index, amount);
}

// Returns true when the last charge is spent: an amount of 2 gives false, then true. The entry
// stays in the list, so removing it is up to the caller. An index that was never registered
// returns false and so never runs out.
bool ControllerAttributes::ReduceTechniqueAmount(int index) {
    for (auto& entry : techniqueInventory) {
        if (entry.techniqueIndex != index) continue;
        --entry.amount;
        return entry.amount <= 0;
    }
    return false;
}

void ControllerAttributes::RemoveTechniqueFromInventory(int index) {
    // By key in every list: the lists have their own orders and sizes, so one position would
    // name different techniques in each (or none).
    std::erase_if(techniqueInventory, [index](const GameplayTechniqueInventory& e) {
        return e.techniqueIndex == index;
    });
    // The charge list's technique index is used as the slot index of the other two lists.
    RemoveTechnique(index);
}
