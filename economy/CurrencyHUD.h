#pragma once

#include <string>
#include <vector>

#include "core/WebRecords.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/EngineHandle.h"
#include "platform/engine/Object.h"
#include "records/ItemEnums.h"

namespace platform {
class Text;
}

// One balance of the menu's strip.
class CurrencySlot : public platform::Behaviour {
public:
    CoinType type = CoinType::coin1;
    platform::Handle<platform::Text> value_text;
    APICoin property;

    const APICoin& Property() const { return property; }
    // Keeps the balance and shows its value.
    void Configure(const APICoin& data);
    // Shows the text as it is (the player's score, say).
    void Configure(const std::string& data);
};

// The menu's top strip of coin balances; every service that receives new balances hands them to
// UpdateSlots.
class CurrencyHUD : public platform::Behaviour {
public:
    std::vector<platform::Handle<CurrencySlot>> currencySlotData;

    // Set when the strip's object is created.
    static platform::EngineHandle<CurrencyHUD> instance;

    void Register(const std::vector<platform::Handle<CurrencySlot>>& slotData);
    // Each slot shows the last balance of its coin; a slot without one keeps its text.
    void UpdateSlots(const std::vector<APICoin>& coinData);

protected:
    void Awake() override;
    void OnDestroy() override;
};
