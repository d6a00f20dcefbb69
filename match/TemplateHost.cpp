/*
 * Builds the server list's row template and fills and drives its rows. RegisterTemplateHost
 * registers BuildRow, which creates the widgets and stores handles to them in the row. Setup then
 * copies one entry into the row, and a click passes that copy and its position to the handler from
 * SetupEvents. The list manager keeps its public onBottom in step with the base's onBottom_.
 */
#include "match/TemplateHost.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/TemplateParts.h"

namespace {

constexpr float kRowWidth = 120;
constexpr float kRowHeight = 90;

void BuildRow(platform::GameObject& root) {
    using namespace template_parts;
    platform::RectTransform* rect = Root(root);
    rect->sizeDelta = {kRowWidth, kRowHeight};
    auto* row = root.AddComponent<TemplateHost>();
    row->horizontal = true;
    row->source = TemplateHost::kTemplateName;
    root.AddComponent<platform::LayoutElement>()->minWidth = kRowWidth;
    platform::Button* button = AddButton(rect, "ui/list-row");
    platform::Handle<TemplateHost> handle(row);
    button->onClick.Add([handle] {
        if (TemplateHost* r = handle.Get()) r->OnClick();
    });
    row->button = button;
    platform::RectTransform* icon = Child(rect, "Icon");
    // Anchor and pivot sit at the top centre, so the offset of -8 places the 48-unit icon from 8
    // to 56 units below the row's top edge.
    icon->SetAnchors({0.5f, 1}, {0.5f, 1});
    icon->pivot = {0.5f, 1};
    icon->sizeDelta = {48, 48};
    icon->anchoredPosition = {0, -8};
    platform::Image* image = AddImage(icon, "");
    // Lets clicks on the icon reach the row's button.
    image->raycastTarget = false;
    image->preserveAspect = true;
    row->icon_image = image;
    platform::RectTransform* title = Child(rect, "Tittle");
    Inset(title, 4, 4, 60, 6);
    row->tittle_text = AddText(title, 12, platform::TextAlignment::Center);
}

}  // namespace

void TemplateHost::Setup(int placement_, const std::vector<ServerObject>& allData) {
    // An index outside the list leaves the row as it was: with 3 entries, 0 to 2 are accepted.
    if (placement_ < 0 || placement_ >= static_cast<int>(allData.size())) return;
    data = allData[placement_];
    placement = placement_;
    if (platform::Image* icon = icon_image.Get()) icon->sprite = data.Icon;
    if (platform::Text* title = tittle_text.Get()) title->text = data.Tittle;
}

void TemplateHost::SetInteractable(bool value) {
    if (platform::Button* b = button.Get()) b->interactable = value;
}

void TemplateHost::OnClick() {
    if (!onClickEvent) return;
    // The handler may rebind this row's event, so a copy is called.
    ClickAction action = onClickEvent;
    action(data, placement);
}

void TemplateHostManager::Insert(const ServerObject& item, int /*index*/) {
    InsertAtBottom(item);
    onBottom = onBottom_;
}

void TemplateHostManager::OnForceBottom() {
    // Copied before the base call, so a value set from outside in onBottom takes effect.
    onBottom_ = onBottom;
    ForceBottomWhenWasAtBottom();
}

void RegisterTemplateHost() {
    platform::Resources::Register(TemplateHost::kTemplateName, BuildRow);
}
