#pragma once

#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/EngineHandle.h"

struct HyperSoulCharacter;

// The companion the selected character slot has equipped, stored on the device per slot. A part
// of the service hub.
class HyperSoulInventory : public platform::Behaviour {
public:
    static constexpr const char* kKey = "currentHyperSoul";
    static constexpr int kNone = -1;

    int equippedId = kNone;

    static platform::EngineHandle<HyperSoulInventory> instance;
    static HyperSoulInventory* Instance();

    bool AlreadyEquipped() const { return equippedId != kNone; }
    int EquippedId() const { return equippedId; }

    // Equips the companion for the selected slot, stored.
    void Equip(const HyperSoulCharacter& character);
    void Unequip();
    // The stored companion of that slot; none stored is none equipped.
    void Load(int slot);
    void Save(int slot) const;

private:
    static std::string KeyName(int slot);
    void Store() const;
};
