/*
 * Shows list items as rows and runs an item's own action on a click. A row holds a copy of its
 * item, so it needs another Setup to show changed data.
 */
#include "ui/ButtonElement.h"

#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

void ButtonElement::Setup(int placement, const std::vector<ButtonInfo>& allData) {
    // An index outside the list leaves the row as it was.
    if (placement < 0 || placement >= static_cast<int>(allData.size())) return;
    info = allData[placement];
    if (platform::Text* text = usernameText.Get()) text->text = info.tittle;
    if (platform::Image* image = img.Get()) image->sprite = info.icon;
}

void ButtonElement::OnClick() {
    if (info.onClick) {
        // Copied first, since the action may refill this row and overwrite info.
        auto action = info.onClick;
        action();
    }
}

void ButtonElementData::Init(float elementSize_, float spaceBetweenElements_,
                             ButtonElement* rowTemplate, const std::vector<ButtonInfo>& data,
                             ClickAction /*onClick_*/) {
    PooledScrollRect::Init(elementSize_, spaceBetweenElements_, rowTemplate, data, nullptr);
}

void ButtonElementData::Insert(const ButtonInfo& item, int /*index*/) {
    // The index is ignored; items go to the end.
    elementData.push_back(item);
    UpdateElements();
}

void ButtonElementData::OnForceBottom() {
    ForceBottom();
    UpdateElements();
}
