/*
 * Stores each value and mirrors it as the x scale of its bar. Amounts are not clamped, so callers
 * must keep them in range.
 */
#include "ui/BaseHUDBar.h"

#include "platform/engine/Transform.h"
#include "platform/ui/Text.h"

namespace {

void Fill(const platform::Handle<platform::Transform>& bar, float amount) {
    if (platform::Transform* t = bar.Get()) t->SetLocalScale({amount, 1, 1});
}

}  // namespace

void BaseHUDBar::SetNickname(const std::string& text) {
    if (platform::Text* name = username_text.Get()) name->text = text;
}

void BaseHUDBar::OnChangeHealth(float amount) {
    health = amount;
    Fill(HealthTransform, amount);
}

void BaseHUDBar::OnChangeMP(float amount) {
    mp = amount;
    Fill(MPTransform, amount);
}

void BaseHUDBar::OnChangeST(float amount) {
    st = amount;
    // The stored value stays in points while the scale is a fraction: 5 points give 0.5.
    Fill(STTransform, amount / 10);
}
