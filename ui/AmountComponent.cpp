/*
 * Keeps a picker's amount, its label and its minus button in step. A click changes the amount,
 * then refreshes the widgets, then tells the owner, so the owner's callback already sees the new
 * amount. Initialize must run before SetPosition, which needs the cached rectangle.
 */
#include "ui/AmountComponent.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Controls.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

void AmountComponent::UI::UpdateText(const std::string& text) {
    if (platform::Text* label = amount_text.Get()) label->text = text;
}

void AmountComponent::UI::EnableLeftButton(bool value) {
    if (platform::Button* button = leftButton.Get()) button->interactable = value;
}

void AmountComponent::UI::EnableRightButton(bool value) {
    if (platform::Button* button = rightButton.Get()) button->interactable = value;
}

void AmountComponent::Initialize() {
    rect = GetComponent<platform::RectTransform>();
    Enabled = true;
    _ui.UpdateText(std::to_string(Amount));
}

// A minus at 1 leaves the amount alone but is still reported through onChangeValue.
void AmountComponent::OnClick(bool increase) {
    if (increase)
        ++Amount;
    else if (Amount > 1)
        --Amount;
    _ui.EnableLeftButton(Amount > 1);
    _ui.UpdateText(std::to_string(Amount));
    if (onChangeValue) {
        // The copy keeps the function alive if the owner replaces onChangeValue during the call.
        auto report = onChangeValue;
        report(increase);
    }
}

void AmountComponent::SetPosition(platform::Vector2 position) {
    if (platform::RectTransform* r = rect.Get()) r->anchoredPosition = position;
}

void AmountComponent::Enable(bool value) {
    Enabled = value;
    if (gameObject->ActiveSelf() != value) gameObject->SetActive(value);
}

// Goes back to the default without calling onChangeValue.
void AmountComponent::ResetComponent() {
    Amount = defaultAmount;
    _ui.UpdateText(std::to_string(Amount));
    _ui.EnableLeftButton(false);
}
