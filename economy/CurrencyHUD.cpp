/*
 * Keeps the menu's coin slots and writes new balances into their texts. The strip is reachable
 * through the static handle from Awake until OnDestroy.
 */
#include "economy/CurrencyHUD.h"

#include "platform/ui/Text.h"

platform::EngineHandle<CurrencyHUD> CurrencyHUD::instance;

void CurrencySlot::Configure(const APICoin& data) {
    property = data;
    if (platform::Text* text = value_text.Get()) text->text = std::to_string(data.value);
}

void CurrencySlot::Configure(const std::string& data) {
    if (platform::Text* text = value_text.Get()) text->text = data;
}

void CurrencyHUD::Awake() {
    instance = this;
}

void CurrencyHUD::OnDestroy() {
    // A newer strip may already have taken the handle, and its entry must survive this one's end.
    if (instance.Get() == this) instance = nullptr;
}

void CurrencyHUD::Register(const std::vector<platform::Handle<CurrencySlot>>& slotData) {
    currencySlotData.insert(currencySlotData.end(), slotData.begin(), slotData.end());
}

void CurrencyHUD::UpdateSlots(const std::vector<APICoin>& coinData) {
    for (const auto& handle : currencySlotData) {
        CurrencySlot* slot = handle.Get();
        if (!slot) continue;
        // The search goes on after a match: with balances 5 and then 9 of one coin, the slot ends
        // on 9.
        for (const APICoin& coin : coinData)
            if (coin.coin_id == slot->type) slot->Configure(coin);
    }
}
