/*
 * Builds the list popups, the item-grid popup and the quantity picker in code, and registers the
 * builders by name so that they can be loaded as templates. A builder gets a root object, adds
 * components and child rectangles to it, and stores references to them in the components' fields.
 * A list popup loads the row templates and keeps hidden copies of them, so the rows have to be
 * registered before such a popup is built. Click handlers capture handles and test them, so a
 * click on a destroyed component does nothing.
 */
#include "ui/PopupTemplates.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "ui/AmountComponent.h"
#include "ui/ButtonElement.h"
#include "ui/DynamicScrollWindow.h"
#include "ui/EventTemplate.h"
#include "ui/HorizontalDynamicScroll.h"
#include "ui/SelectElementMenu.h"
#include "ui/TemplateParts.h"
#include "ui/VerticalButton.h"

using platform::GameObject;
using platform::Handle;
using platform::RectTransform;
using platform::Vector2;
using template_parts::AddButton;
using template_parts::AddHitArea;
using template_parts::AddImage;
using template_parts::AddScroll;
using template_parts::AddText;
using template_parts::Child;
using template_parts::Inset;
using template_parts::Root;

namespace {

// Reserves the row's extent along the direction its list runs. The other direction is left unset,
// because the lists' layout groups expand their children across it.
platform::LayoutElement* RowSize(GameObject& root, bool horizontal, float size) {
    auto* layout = root.AddComponent<platform::LayoutElement>();
    if (horizontal)
        layout->minWidth = size;
    else
        layout->minHeight = size;
    return layout;
}

// A row's own button over its whole rectangle, bound to the row's click.
template <class Row>
platform::Button* RowButton(RectTransform* rect, Row* row, const char* sprite) {
    platform::Button* button = AddButton(rect, sprite);
    Handle<Row> handle(row);
    button->onClick.Add([handle] {
        if (Row* r = handle.Get()) r->OnClick();
    });
    return button;
}

// Places an icon at a single point of its parent. With both anchors on the same spot, sizeDelta is
// the icon's real size and the position is the offset from that spot to the pivot: anchor and
// pivot {0, 0.5} with position {4, 0} put the icon 4 in from the left, centred vertically.
RectTransform* IconAt(RectTransform* parent, Vector2 anchor, Vector2 pivot, Vector2 size,
                      Vector2 position) {
    RectTransform* icon = Child(parent, "Icon");
    icon->SetAnchors(anchor, anchor);
    icon->pivot = pivot;
    icon->sizeDelta = size;
    icon->anchoredPosition = position;
    return icon;
}

// Pointer events pass through the image to the button graphic beneath it, and the kept aspect
// stops a sprite that is not square from being distorted.
platform::Image* PassiveImage(RectTransform* rect, const char* sprite) {
    platform::Image* image = AddImage(rect, sprite);
    image->raycastTarget = false;
    image->preserveAspect = true;
    return image;
}

// The icon spans 4 to 36 from the left and the text starts at 42, a gap of 6. The height of 40 is
// given twice because the column that holds the row takes it from the layout element, not from
// sizeDelta.
void BuildEventRow(GameObject& root) {
    RectTransform* rect = Root(root);
    rect->sizeDelta = {200, 40};
    auto* row = root.AddComponent<EventTemplate>();
    row->source = EventTemplate::kTemplateName;
    RowSize(root, false, 40);
    RowButton(rect, row, "ui/list-row");
    row->icon_image = PassiveImage(IconAt(rect, {0, 0.5f}, {0, 0.5f}, {32, 32}, {4, 0}), "");
    RectTransform* text = Child(rect, "Text");
    Inset(text, 42, 6, 0, 0);
    row->message_text = AddText(text, 10, platform::TextAlignment::Left);
}

// Serves both button lists: `horizontal` chooses between a card and a strip, and also the name in
// `source`, which is the name that shape is registered under.
void BuildButtonRow(GameObject& root, bool horizontal) {
    RectTransform* rect = Root(root);
    auto* row = root.AddComponent<ButtonElement>();
    row->horizontal = horizontal;
    row->source =
        horizontal ? ButtonElement::kHorizontalTemplateName : ButtonElement::kTemplateName;
    RowButton(rect, row, "ui/list-row");
    RectTransform* text = Child(rect, "Text");
    if (horizontal) {
        // The icon hangs 8 below the top edge and ends at 72. The text box starts at 80 and is 120
        // - 80 - 4 = 36 high.
        rect->sizeDelta = {90, 120};
        RowSize(root, true, 90);
        row->img = PassiveImage(IconAt(rect, {0.5f, 1}, {0.5f, 1}, {64, 64}, {0, -8}), "");
        Inset(text, 4, 4, 80, 4);
        row->usernameText = AddText(text, 10, platform::TextAlignment::Center);
    } else {
        rect->sizeDelta = {200, 34};
        RowSize(root, false, 34);
        row->img = PassiveImage(IconAt(rect, {0, 0.5f}, {0, 0.5f}, {26, 26}, {4, 0}), "");
        Inset(text, 36, 6, 0, 0);
        row->usernameText = AddText(text, 10, platform::TextAlignment::Left);
    }
}

void BuildTab(GameObject& root) {
    RectTransform* rect = Root(root);
    rect->sizeDelta = {100, 32};
    auto* tab = root.AddComponent<VerticalButton>();
    tab->source = VerticalButton::kTemplateName;
    tab->defaultIcon = "ui/tab";
    tab->selectedIcon = "ui/tab-selected";
    RowSize(root, false, 32);
    platform::Button* button = RowButton(rect, tab, "ui/tab");
    tab->button = button;
    // The icon is the button's own graphic, not a child, so a new sprite changes the whole tab.
    // The cast gives null if that graphic is not an Image.
    tab->icon = dynamic_cast<platform::Image*>(button->targetGraphic.Get());
    RectTransform* text = Child(rect, "Text");
    text->Stretch();
    tab->tittle_text = AddText(text, 10, platform::TextAlignment::Center);
}

// Inactive copies of the rows a popup offers, under a hidden holder: the popup finds a row
// template by its class here.
template <class Row>
Row* RowTemplate(RectTransform* holder, const char* templateName) {
    // The name must already be registered, because the loaded template is dereferenced at once.
    // The copy is a child of `holder`, so it stays hidden with it and is destroyed with the popup.
    GameObject* made = GameObject::Instantiate(*platform::Resources::Load(templateName),
                                               &holder->gameObject->transform);
    return made->GetComponent<Row>();
}

// A window body: pivot at the top middle, as the list popup places it.
RectTransform* Body(RectTransform* window, Vector2 size) {
    RectTransform* body = Child(window, "Background");
    // With the pivot on the top edge, a change of height moves the bottom edge and leaves the
    // title strip in place.
    body->pivot = {0.5f, 1};
    body->sizeDelta = size;
    AddImage(body, "ui/list-body");
    return body;
}

// The strip stands on the body's top edge: it is anchored to both top corners with its pivot at
// its own bottom, so it rises 28 above the body. A sizeDelta width of 0 keeps it as wide as the
// body when that is resized.
platform::Text* Title(RectTransform* body, const char* sprite) {
    RectTransform* title = Child(body, "Tittle");
    title->SetAnchors({0, 1}, {1, 1});
    title->pivot = {0.5f, 0};
    title->sizeDelta = {0, 28};
    AddImage(title, sprite);
    RectTransform* text = Child(title, "Text");
    text->Stretch();
    return AddText(text, 14, platform::TextAlignment::Center);
}

// At the left of the title strip over the body, drawn over what the body holds.
platform::Button* BackButton(RectTransform* body, const char* sprite) {
    // Starting 2 above the body's top edge and being 24 high, the button is centred in a title
    // strip of 28. Later siblings are drawn on top, so it has to be created after the title.
    RectTransform* back = Child(body, "Back");
    back->SetAnchors({0, 1}, {0, 1});
    back->pivot = {0, 0};
    back->sizeDelta = {24, 24};
    back->anchoredPosition = {6, 2};
    return AddButton(back, sprite);
}

// Three components share the root: the popup refers to the widgets and the sizing, and the sizing
// refers to the widgets. Their remaining fields are filled as the children are made.
void BuildDynamicScrollWindow(GameObject& root) {
    RectTransform* rootRect = Root(root);
    rootRect->Stretch();
    auto* popup = root.AddComponent<DynamicScrollWindow>();
    auto* ui = root.AddComponent<DynamicScrollUI>();
    auto* sizing = root.AddComponent<ScrollWindowController>();
    popup->_ui = ui;
    popup->_window = sizing;
    sizing->_ui = ui;
    // These values agree with the rectangles built below: a body 300 wide less the padding of 30
    // gives the 270 wide scroll area. Change them together.
    sizing->scrollPadding = sizing->defaultPadding = {30, 0};
    sizing->backgroundWidth = 300;
    sizing->backgroundHeight = 220;
    popup->horizontalButtonPropertyOffset = {0, 8};

    RectTransform* window = Child(rootRect, "Window");
    window->Stretch();
    popup->animationParam.SetObject(window->gameObject);
    RectTransform* body = Body(window, {300, 220});
    ui->backgroundRect = body;
    ui->tittle_text = Title(body, "ui/list-title");

    RectTransform* scrollArea = Child(body, "Scroll");
    scrollArea->sizeDelta = {270, 130};
    AddHitArea(scrollArea);
    RectTransform* content = nullptr;
    ui->scroll = AddScroll(scrollArea, true, &content, true);
    // A wheel notch moves about half a row.
    ui->scroll->scrollSensitivity = 20;
    ui->scrollRect = scrollArea;
    // Rows are stretched to the list's width but take their height from their layout element.
    // Without forced height expansion, a short list keeps its rows at that height instead of
    // spreading them over the spare space.
    auto* column = content->gameObject->AddComponent<platform::VerticalLayoutGroup>();
    column->spacing = 2;
    column->childAlignment = platform::TextAnchor::UpperLeft;
    column->childControlWidth = true;
    column->childControlHeight = true;
    column->childForceExpandWidth = true;
    column->childForceExpandHeight = false;

    RectTransform* footer = Child(body, "Buttons");
    footer->sizeDelta = {270, 36};
    RectTransform* row = nullptr;
    ui->horizontalButtonProperty.scrollRect = AddScroll(footer, false, &row);
    ui->horizontalButtonProperty.rect = footer;
    auto* buttons = row->gameObject->AddComponent<platform::HorizontalLayoutGroup>();
    buttons->spacing = 4;
    buttons->childAlignment = platform::TextAnchor::MiddleCenter;
    buttons->childControlWidth = true;
    buttons->childControlHeight = true;
    buttons->childForceExpandWidth = false;
    buttons->childForceExpandHeight = true;

    platform::Button* back = BackButton(body, "ui/list-back");
    ui->backButton = back;
    Handle<DynamicScrollUI> uiHandle(ui);
    back->onClick.Add([uiHandle] {
        if (DynamicScrollUI* widgets = uiHandle.Get()) widgets->OnClickBackButton();
    });

    // The holder hangs from the root and not from the window, so opening the window does not
    // reveal the templates. It is deactivated before the copies are made, so they are hidden from
    // the start.
    RectTransform* holder = Child(rootRect, "Templates");
    holder->gameObject->SetActive(false);
    popup->templateData.emplace_back(
        RowTemplate<EventTemplate>(holder, EventTemplate::kTemplateName));
    popup->templateData.emplace_back(
        RowTemplate<ButtonElement>(holder, ButtonElement::kTemplateName));
    window->gameObject->SetActive(false);
}

void BuildHorizontalDynamicScroll(GameObject& root) {
    RectTransform* rootRect = Root(root);
    rootRect->Stretch();
    auto* popup = root.AddComponent<HorizontalDynamicScroll>();
    auto* ui = root.AddComponent<HorizontalDynamicScrollUI>();
    popup->_ui = ui;

    RectTransform* window = Child(rootRect, "Window");
    window->Stretch();
    popup->animationParam.SetObject(window->gameObject);
    RectTransform* body = Child(window, "Background");
    body->sizeDelta = {480, 240};
    AddImage(body, "ui/list-body");

    RectTransform* tabs = Child(body, "Tabs");
    tabs->SetAnchors({0, 0}, {0, 1});
    tabs->pivot = {0, 0.5f};
    // The height follows the body: 240 - 46 = 194. The centre lies 14 below the body's middle, 106
    // from the bottom, so the tabs run from 9 to 203 and leave 37 free at the top.
    tabs->sizeDelta = {110, -46};
    tabs->anchoredPosition = {10, -14};
    AddHitArea(tabs);
    RectTransform* tabContent = nullptr;
    AddScroll(tabs, true, &tabContent, true)->scrollSensitivity = 20;
    auto* tabColumn = tabContent->gameObject->AddComponent<platform::VerticalLayoutGroup>();
    tabColumn->spacing = 20;
    tabColumn->childControlWidth = true;
    tabColumn->childControlHeight = true;
    tabColumn->childForceExpandWidth = true;
    tabColumn->childForceExpandHeight = false;
    popup->_verticalHandler = tabs->gameObject->AddComponent<VerticalButtonHandler>();

    RectTransform* list = Child(body, "List");
    // The tabs end at 10 + 110 = 120, so the list starts 10 to their right. It is 480 - 130 - 10 =
    // 340 wide and 240 - 36 - 10 = 194 high, as high as the tabs.
    Inset(list, 130, 10, 36, 10);
    AddHitArea(list);
    RectTransform* listContent = nullptr;
    AddScroll(list, false, &listContent, true)->scrollSensitivity = 20;
    auto* row = listContent->gameObject->AddComponent<platform::HorizontalLayoutGroup>();
    row->spacing = 2;
    row->childAlignment = platform::TextAnchor::UpperLeft;
    row->childControlWidth = true;
    row->childControlHeight = true;
    row->childForceExpandWidth = false;
    row->childForceExpandHeight = true;
    ui->scrollHorizontal = list->gameObject;
    platform::Button* back = BackButton(body, "ui/list-back");
    Handle<HorizontalDynamicScrollUI> uiHandle(ui);
    back->onClick.Add([uiHandle] {
        if (HorizontalDynamicScrollUI* widgets = uiHandle.Get()) widgets->OnClickBackButton();
    });

    RectTransform* holder = Child(rootRect, "Templates");
    holder->gameObject->SetActive(false);
    // Tabs have a field of their own, while templateData holds the list's cards. Both button rows
    // use the class ButtonElement, so the name alone selects the card shape here.
    popup->verticalTemplate = RowTemplate<VerticalButton>(holder, VerticalButton::kTemplateName);
    popup->templateData.emplace_back(
        RowTemplate<ButtonElement>(holder, ButtonElement::kHorizontalTemplateName));
    window->gameObject->SetActive(false);
}

// The menu object carries no widgets: SelectElementMenu makes the window from its own template
// when it is first requested.
void BuildSelectElementMenu(GameObject& root) {
    Root(root)->Stretch();
    root.AddComponent<SelectElementMenu>();
}

// The body and the scroll view are siblings, so moving or resizing the body does not carry the
// cells along; SelectElementGrid::Request lays out the two separately. The sizes given here hold
// until the first request.
void BuildSelectElementWindow(GameObject& root) {
    RectTransform* rootRect = Root(root);
    rootRect->Stretch();
    auto* grid = root.AddComponent<SelectElementGrid>();
    auto* ui = root.AddComponent<SelectElementUI>();
    grid->minSettings = {10, 120, 90};
    grid->maxSettings = {10, 200, 176};

    RectTransform* body = Child(rootRect, "Background");
    body->sizeDelta = {360, 180};
    body->anchoredPosition = {0, 10};
    ui->background = AddImage(body, "ui/grid-body");
    grid->windowRect = body;
    RectTransform* title = Child(body, "Tittle");
    title->SetAnchors({0, 1}, {1, 1});
    title->pivot = {0.5f, 0};
    title->sizeDelta = {0, 28};
    ui->tittleRect = AddImage(title, "ui/grid-title");
    RectTransform* titleText = Child(title, "Text");
    titleText->Stretch();
    ui->tittle_Text = AddText(titleText, 14, platform::TextAlignment::Center);
    RectTransform* close = Child(body, "Close");
    close->SetAnchors({1, 1}, {1, 1});
    close->pivot = {1, 1};
    close->sizeDelta = {24, 24};
    platform::Button* back = AddButton(close, "ui/grid-close");
    // The grid shows or hides this button, while the UI component gives it its sprite and
    // rectangle.
    grid->backButton = back;
    ui->closeButton = back;
    Handle<SelectElementGrid> gridHandle(grid);
    back->onClick.Add([gridHandle] {
        if (SelectElementGrid* g = gridHandle.Get()) g->InputBackButton();
    });

    RectTransform* scrollArea = Child(rootRect, "Scroll");
    scrollArea->sizeDelta = {252, 90};
    scrollArea->anchoredPosition = {0, -2};
    AddHitArea(scrollArea);
    RectTransform* content = nullptr;
    AddScroll(scrollArea, true, &content)->scrollSensitivity = 20;
    grid->scrollRect = scrollArea;
    grid->groupContent = content;
    // With a fixed column count the grid grows downwards, which suits the vertical scroll view.
    // The defaults set here are written again by Request.
    auto* layout = content->gameObject->AddComponent<platform::GridLayoutGroup>();
    layout->cellSize = grid->default_cellSize;
    layout->spacing = {6, 6};
    layout->childAlignment = platform::TextAnchor::UpperCenter;
    layout->constraint = platform::GridLayoutGroup::Constraint::FixedColumnCount;
    layout->constraintCount = grid->default_constraintCount;
    grid->group = layout;
    // The root itself starts hidden, so a search for its components has to include inactive
    // objects, as SelectElementMenu::CreateGrid does.
    root.SetActive(false);
}

// Later children are drawn over earlier ones, so the order is frame, icon, title and amount, which
// keeps the amount readable on top of the icon.
void BuildSelectElementObject(GameObject& root) {
    RectTransform* rect = Root(root);
    rect->sizeDelta = {80, 80};
    auto* cell = root.AddComponent<SelectElementObject>();
    platform::Button* button = AddButton(rect, "ui/grid-cell");
    cell->button = button;
    cell->background_image = dynamic_cast<platform::Image*>(button->targetGraphic.Get());
    Handle<SelectElementObject> handle(cell);
    button->onClick.Add([handle] {
        if (SelectElementObject* c = handle.Get()) c->OnClick();
    });
    // The frame under the icon: it rings the cell, the icon sits inside it.
    RectTransform* frame = Child(rect, "Frame");
    frame->Stretch();
    cell->frame_image = AddImage(frame, "ui/grid-frame");
    cell->frame_image->raycastTarget = false;
    RectTransform* icon = Child(rect, "Icon");
    // In an 80 by 80 cell this leaves the icon 56 by 56. The 14 at the bottom equals the height of
    // the title strip, so the two do not overlap.
    Inset(icon, 12, 12, 10, 14);
    cell->icon_image = PassiveImage(icon, "");
    RectTransform* title = Child(rect, "Tittle");
    title->SetAnchors({0, 0}, {1, 0});
    title->pivot = {0.5f, 0};
    title->sizeDelta = {0, 14};
    cell->tittle_text = AddText(title, 9, platform::TextAlignment::Bottom);
    RectTransform* amount = Child(rect, "Amount");
    amount->SetAnchors({0, 1}, {1, 1});
    amount->pivot = {0.5f, 1};
    // The strip is 8 narrower than the cell, 4 on either side. It is 14 high and the icon starts
    // 10 below the top, so they overlap by 4.
    amount->sizeDelta = {-8, 14};
    cell->amount_text = AddText(amount, 10, platform::TextAlignment::TopRight);
}

void BuildAmountComponent(GameObject& root) {
    RectTransform* rect = Root(root);
    rect->sizeDelta = {120, 30};
    auto* picker = root.AddComponent<AmountComponent>();
    // One value serves as both anchor and pivot: 0 puts the button flush with the left edge, 1
    // with the right.
    auto side = [rect](const char* name, float anchor) {
        RectTransform* part = Child(rect, name);
        part->SetAnchors({anchor, 0.5f}, {anchor, 0.5f});
        part->pivot = {anchor, 0.5f};
        part->sizeDelta = {28, 28};
        return part;
    };
    platform::Button* minus = AddButton(side("Minus", 0), "ui/stepper-minus");
    platform::Button* plus = AddButton(side("Plus", 1), "ui/stepper-plus");
    RectTransform* text = Child(rect, "Amount");
    // Buttons 28 wide and insets of 30 leave gaps of 2, and 120 - 60 = 60 for the number.
    Inset(text, 30, 30, 0, 0);
    picker->_ui.amount_text = AddText(text, 12, platform::TextAlignment::Center);
    picker->_ui.leftButton = minus;
    picker->_ui.rightButton = plus;
    Handle<AmountComponent> handle(picker);
    plus->onClick.Add([handle] {
        if (AmountComponent* a = handle.Get()) a->OnClick(true);
    });
    minus->onClick.Add([handle] {
        if (AmountComponent* a = handle.Get()) a->OnClick(false);
    });
}

}  // namespace

// Has to run before a popup of this set is first loaded, since the builders are found by the names
// given here.
void RegisterPopupTemplates() {
    using platform::Resources;
    // Rows first: the popups keep inactive copies of them.
    Resources::Register(EventTemplate::kTemplateName, BuildEventRow);
    Resources::Register(ButtonElement::kTemplateName,
                        [](GameObject& root) { BuildButtonRow(root, false); });
    Resources::Register(ButtonElement::kHorizontalTemplateName,
                        [](GameObject& root) { BuildButtonRow(root, true); });
    Resources::Register(VerticalButton::kTemplateName, BuildTab);
    Resources::Register(DynamicScrollWindow::kTemplateName, BuildDynamicScrollWindow);
    Resources::Register(HorizontalDynamicScroll::kTemplateName, BuildHorizontalDynamicScroll);
    Resources::Register(SelectElementMenu::kTemplateName, BuildSelectElementMenu);
    // The same name is the default of SelectElementMenu::windowTemplate; the two have to match.
    Resources::Register("Select Element Window", BuildSelectElementWindow);
    Resources::Register(SelectElementObject::kTemplateName, BuildSelectElementObject);
    Resources::Register(AmountComponent::kTemplateName, BuildAmountComponent);
}
