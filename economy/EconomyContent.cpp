/*
 * Adds the coin strip to the lobby and connects it to the balances the services receive. Both are
 * done by wrapping templates that must already be registered: the hub's gains a callback on its
 * user profile, the lobby's gains the strip itself. The two meet only through
 * CurrencyHUD::instance, so either may be built first.
 */
#include "economy/EconomyContent.h"

#include <iterator>
#include <vector>

#include "core/GameContent.h"
#include "core/LobbyManager.h"
#include "core/StaticComponents.h"
#include "core/UserProfile.h"
#include "economy/CurrencyHUD.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using platform::RectTransform;

namespace {

// The strip's coins, left to right, with their icons.
struct StripCoin {
    CoinType type;
    const char* icon;
};
constexpr StripCoin kStrip[] = {
    {CoinType::coin1, "coins/gold"},
    {CoinType::coin2, "coins/crystal"},
    {CoinType::coin3, "coins/star-token"},
};
constexpr float kSlotWidth = 78;
constexpr float kSlotHeight = 22;

// Adds the part's own step to a registered template's builder.
template <class F>
void Extend(const char* name, F&& step) {
    // A name with no template is skipped without an error, and Register still reports success.
    const platform::Template* authored = platform::Resources::Load(name);
    if (!authored) return;
    // Copied by value because the same name is registered again below, while the new builder still
    // has to run the old one later. Extending a name twice therefore stacks the steps in order.
    platform::Template original = *authored;
    platform::Resources::Register(name, [original, step](platform::GameObject& root) {
        original.Build(root);
        step(root);
    });
}

void BuildStrip(platform::GameObject& lobby) {
    auto* parent = lobby.GetComponent<RectTransform>();
    if (!parent) return;
    RectTransform* strip = RectTransform::Create("Currency Strip", parent);
    // Anchor and pivot are both the parent's top right corner, so the offset below puts the strip
    // 10 in from the right and 40 down.
    strip->SetAnchors({1, 1}, {1, 1});
    strip->pivot = {1, 1};
    strip->anchoredPosition = {-10, -40};
    // Three coins give 3 * 78 = 234 by 22; a new entry in kStrip widens the strip by itself.
    strip->sizeDelta = {kSlotWidth * std::size(kStrip), kSlotHeight};
    auto* hud = strip->gameObject->AddComponent<CurrencyHUD>();
    std::vector<platform::Handle<CurrencySlot>> slots;
    float x = 0;
    for (const StripCoin& coin : kStrip) {
        RectTransform* cell = RectTransform::Create("Coin", strip);
        cell->SetAnchors({0, 0.5f}, {0, 0.5f});
        cell->pivot = {0, 0.5f};
        cell->anchoredPosition = {x, 0};
        cell->sizeDelta = {kSlotWidth - 4, kSlotHeight};
        // The cells start at 0, 78 and 156; each is 74 wide, which leaves a gap of 4.
        x += kSlotWidth;
        RectTransform* iconRect = RectTransform::Create("Icon", cell);
        iconRect->SetAnchors({0, 0.5f}, {0, 0.5f});
        iconRect->pivot = {0, 0.5f};
        iconRect->sizeDelta = {kSlotHeight, kSlotHeight};
        auto* icon = iconRect->gameObject->AddComponent<platform::Image>();
        icon->sprite = coin.icon;
        icon->raycastTarget = false;
        RectTransform* valueRect = RectTransform::Create("Value", cell);
        valueRect->SetAnchors({0, 0.5f}, {0, 0.5f});
        valueRect->pivot = {0, 0.5f};
        // The text starts at 22 + 4 = 26, past the icon, and is 78 - 22 - 8 = 48 wide, so it ends
        // at 74, the cell's right edge.
        valueRect->anchoredPosition = {kSlotHeight + 4, 0};
        valueRect->sizeDelta = {kSlotWidth - kSlotHeight - 8, kSlotHeight};
        auto* value = valueRect->gameObject->AddComponent<platform::Text>();
        value->fontSize = 11;
        value->alignment = platform::TextAlignment::Left;
        value->raycastTarget = false;
        value->text = std::to_string(0);
        auto* slot = cell->gameObject->AddComponent<CurrencySlot>();
        slot->type = coin.type;
        slot->value_text = value;
        slots.emplace_back(slot);
    }
    // UpdateSlots reaches only registered slots; without this call the texts would stay at 0.
    hud->Register(slots);
}

platform::Result<void> Register(const std::shared_ptr<const GameContent>&) {
    // Every new balance the services receive goes to the menu's strip, when there is one.
    Extend(StaticComponents::kTemplateName, [](platform::GameObject& root) {
        auto* hub = root.GetComponent<StaticComponents>();
        if (!hub || !hub->userProfile) return;
        hub->userProfile->updateCurrencySlots = [](const std::vector<APICoin>& coins) {
            // The strip is looked up at each call, so no pointer to a destroyed menu is kept;
            // balances that come while there is no strip are not shown.
            if (CurrencyHUD* strip = CurrencyHUD::instance.Get()) strip->UpdateSlots(coins);
        };
    });
    Extend(LobbyManager::kTemplateName, BuildStrip);
    return {};
}

}  // namespace

ContentModule EconomyContentModule() {
    return {nullptr, Register, nullptr};
}
