#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/CharacterAttribute.h"
#include "core/CoreEnums.h"
#include "platform/engine/Behaviour.h"
#include "records/FighterEnums.h"
#include "records/LocalTechniqueData.h"
#include "records/TechniqueCustomObject.h"
#include "records/TechniqueData.h"

struct APICharacterUpgrade;
struct AlignmentProperty;
struct AttributeData;
struct AttributeFactor;
class BasePlayerInstance;
struct RaceObject;
struct RaceProperty;
struct TransformationObject;
struct VocationProperty;

// The fighter's gameplay numbers and permissions: attribute factors (read by position), movement
// speed, jump speeds, ability flags, race, alignment, vocation, paid upgrades and the equipped
// techniques as run-time records.
class ControllerAttributes : public platform::Behaviour {
public:
    // Ability record ids that stand for each permission when abilities need an equipped item.
    enum AbilityId : int {
        kExtraJump = 1,
        kFly = 2,
        kDash = 3,
        kDashOnAir = 4,
        kDashReverse = 5,
        kTeleport = 6,
        kClimb = 7,
        kReverseTeleport = 8,
        kTeleportOnAir = 9,
    };
    // The jump speed an extra jump adds.
    static constexpr float kExtraJumpSpeed = 6;

    std::vector<GameplayTechniqueInventory> techniqueInventory;
    std::vector<TechniqueCustomObject> techniqueData;
    std::vector<Technique> techniqueReference;
    TechniqueCustomObject techniqueObjectReference;
    BasePlayerInstance* _intance = nullptr;
    // Authored on the template: one entry per attribute type, in type order.
    std::vector<AttributeFactor> attributeData = DefaultAttributes();
    std::vector<APICharacterUpgrade> upgradeData;
    CharacterAttribute baseAttribute;
    ::Race race = ::Race::None;
    Transformation alignment = Transformation::None;
    float movementSpeed = 0;
    float flyEnergyRate = 0;
    float soulRate = 0;
    std::vector<float> JumpSpeed;
    bool canFly = false;
    bool canDash = false;
    bool canDashOnAir = false;
    bool canDashReverse = false;
    bool canTeleport = false;
    bool canReverseTeleport = false;
    bool canTeleportOnAir = false;
    bool canClimb = false;
    float FlySpeed = 2;
    const ::RaceObject* raceObject = nullptr;
    const ::AlignmentProperty* alignmentProperty = nullptr;
    const ::RaceProperty* raceProperty = nullptr;
    const ::TransformationObject* transformationProperty = nullptr;
    const VocationProperty* Vocation = nullptr;
    std::vector<::LocalTechniqueData> localTechniqueData;
    bool isOverrideTechniqueColor = false;

    // One factor per type, Power to FlyEnergyRate, all 0.
    static std::vector<AttributeFactor> DefaultAttributes();

    // Out of line: the technique records it holds are only declared here.
    ControllerAttributes();
    ~ControllerAttributes() override;

    const std::vector<TechniqueCustomObject>& TechniqueData() const { return techniqueData; }
    const std::vector<APICharacterUpgrade>& UpgradeData() const { return upgradeData; }
    ::Race Race() const { return race; }
    Transformation Alignment() const { return alignment; }
    float MovementSpeed() const { return movementSpeed; }
    float FlyEnergyRate() const { return flyEnergyRate; }
    float AttributeSP() const { return soulRate; }
    bool CanFly() const { return canFly; }
    bool CanDash() const { return canDash; }
    bool CanDashOnAir() const { return canDashOnAir; }
    bool CanDashReverse() const { return canDashReverse; }
    bool CanTeleport() const { return canTeleport; }
    bool CanReverseTeleport() const { return canReverseTeleport; }
    bool CanTeleportOnAir() const { return canTeleportOnAir; }
    bool CanClimb() const { return canClimb; }
    void CanClimb(bool value) { canClimb = value; }
    const ::RaceObject* RaceObject() const { return raceObject; }
    const ::AlignmentProperty* AlignmentProperty() const { return alignmentProperty; }
    const ::RaceProperty* RaceProperty() const { return raceProperty; }
    const ::TransformationObject* TransformationProperty() const { return transformationProperty; }
    const std::vector<::LocalTechniqueData>& LocalTechniqueData() const {
        return localTechniqueData;
    }
    bool IsOverrideTechniqueColor() const { return isOverrideTechniqueColor; }
    void IsOverrideTechniqueColor(bool value) { isOverrideTechniqueColor = value; }

    // By position in attributeData (0 Power, 1 Defense, 2 Energy, 4 Speed, 5 ComboSpeed); a
    // position the authored list lacks reads 0 (logged).
    float AttributePower() const { return At(0); }
    float AttributeDefense() const { return At(1); }
    float AttributeEnergy() const { return At(2); }
    float AttributeSpeed() const { return At(4); }
    float AttributeCombatSpeed() const { return At(5); }

    // Configuration.
    void Configure(const ::RaceObject* raceRecord, std::vector<APICharacterUpgrade> upgrades,
                   int alignmentId);
    void ConfigureAttribute(const AttributeData& data);
    // Parses an AttributeData, applies it and its factors, then resets the speed. Text that does
    // not parse changes nothing (logged).
    void ConfigureAttribute(const std::string& json);
    void OverrideAttribute(const std::vector<AttributeFactor>& factors);
    // Parses a list of factors, applies it and resets the speed; text that does not parse
    // changes nothing (logged).
    void OverrideAttribute(const std::string& json);
    // The server's "UpdateAttributes": the factors change, the walking speed does not; a new speed
    // factor shows at the speed's next reset (the end of a melee, a dash or a technique's walk).
    void UpdateAttributes(const std::string& json);

    // Speed.
    void ResetSpeed() { movementSpeed = AttributeSpeed(); }
    void IncreaseSpeed(float factor) { movementSpeed = AttributeSpeed() * factor; }
    void OnCombat(bool value) { movementSpeed = value ? AttributeCombatSpeed() : AttributeSpeed(); }
    void OnDash(bool value) { movementSpeed = value ? AttributeSpeed() * 1.8f : AttributeSpeed(); }
    void InsertJump(float amount) { JumpSpeed.push_back(amount); }

    // Techniques.
    void ConfigureTechnique(const std::vector<::LocalTechniqueData>& techniques);
    void InsertTechnique(const ::LocalTechniqueData& technique);
    void RemoveTechnique(int slotIndex);
    void OverrideTechnique(const ::LocalTechniqueData& technique);
    const TechniqueCustomObject* GetTechnique(int id) const;
    const TechniqueCustomObject* GetTechniqueBySlot(int index) const;
    const ::LocalTechniqueData* GetLocalTechnique(int slotIndex) const;
    // The palette entries of the ids, in order; ids outside the palette are left out (logged).
    static std::vector<ColorObject> GetColorObject(const std::vector<int>& colors);
    void OverrideTechniqueColor(int colorIndex);
    void OverrideTechniqueColor(const std::vector<::TechniqueData>& colors);
    const APICharacterUpgrade* GetUpgrade(AttributeType type) const;

    // Per-match technique charges.
    void RegisterTechniqueOnInventory(int index, int amount);
    bool ReduceTechniqueAmount(int index);
    void RemoveTechniqueFromInventory(int index);

private:
    float At(size_t position) const;
    // The run-time record of a stored one; false when the race has no such technique (logged).
    bool Build(const ::LocalTechniqueData& record);
};
