/*
 * Builds the dialog's object trees in code and registers each builder under a template name. A
 * builder adds the layout components, creates the child widgets, stores handles to them in the
 * element class and connects the widgets' events to its methods. The dialog later reaches these
 * templates through the theme's entries, and grids and groups reach their inner elements by name,
 * so the names are shared keys. Event handlers capture a Handle instead of a raw pointer, so an
 * event that arrives after the element is gone does nothing.
 */
#include "ui/DialogTemplates.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/WindowTween.h"
#include "ui/FlexibleGrid.h"
#include "ui/FlexibleGroups.h"
#include "ui/FlexibleImageGrid.h"
#include "ui/FlexibleInput.h"
#include "ui/FlexibleLayoutButton.h"
#include "ui/FlexibleNumeral.h"
#include "ui/FlexibleScore.h"
#include "ui/FlexibleSlider.h"
#include "ui/FlexibleText.h"
#include "ui/FlexibleToggle.h"
#include "ui/FlexibleWindow.h"
#include "ui/FlexibleWindowUI.h"
#include "ui/MenuAnimation.h"
#include "ui/TemplateParts.h"
#include "ui/WindowAnimation.h"
#include "ui/WindowAnimationMotor.h"

using platform::GameObject;
using platform::Handle;
using platform::RectTransform;
using platform::Vector2;

namespace {

using template_parts::AddButton;
using template_parts::AddCanvas;
using template_parts::AddImage;
using template_parts::AddScroll;
using template_parts::AddText;
using template_parts::Child;
using template_parts::Inset;
using template_parts::Root;

// The rectangle as one element of the dialog's column: its height.
void ElementHeight(GameObject& root, float height) {
    // Minimum and preferred height are equal, so a column that controls heights can't squeeze the
    // element below it.
    auto* size = root.AddComponent<platform::LayoutElement>();
    size->minHeight = height;
    size->preferredHeight = height;
}

// A label along the left part of an element.
platform::Text* Label(RectTransform* parent, float widthShare) {
    RectTransform* rect = Child(parent, "Tittle");
    // With a zero sizeDelta the label fills its anchored share exactly: 0.5 of an element 200 wide
    // gives 100. The rest is left for the control on the right.
    rect->SetAnchors({0, 0}, {widthShare, 1});
    rect->pivot = {0, 0.5f};
    rect->sizeDelta = {0, 0};
    return AddText(rect, 10, platform::TextAlignment::Left);
}

// Builds two sibling canvases under the registry: one with the animated overlay, one that serves
// as the root for popups.
void BuildMenuAnimation(GameObject& root) {
    auto* registry = root.AddComponent<MenuAnimation>();

    GameObject* overlayCanvas = GameObject::Create("Generic Animation", &root.transform);
    AddCanvas(*overlayCanvas, 3);
    RectTransform* overlayRect = Child(overlayCanvas->GetComponent<RectTransform>(), "Overlay");
    overlayRect->Stretch();
    auto* overlay = overlayRect->gameObject->AddComponent<platform::Image>();
    // Starts fully transparent and inactive, so it neither tints the screen nor catches input
    // before an animation shows it.
    overlay->color = platform::Color::Clear();
    overlayRect->gameObject->SetActive(false);

    auto* tween = overlayCanvas->AddComponent<platform::WindowTween>();
    tween->target = overlay;
    tween->SetFade(0, 0.7f);
    // The tween stays off until something enables it, so building the template starts no fade.
    tween->SetEnabled(false);
    auto* motor = overlayCanvas->AddComponent<WindowAnimationMotor>();
    motor->mainTween = tween;
    motor->canvasImage = overlay;
    motor->canvas = overlayCanvas->GetComponent<platform::Canvas>();
    auto* animation = overlayCanvas->AddComponent<WindowAnimation>();
    animation->_motor = motor;

    GameObject* popupCanvas = GameObject::Create("Popup Canvas", &root.transform);
    AddCanvas(*popupCanvas, 4);
    popupCanvas->SetActive(false);

    // Both lists use the Generic key but point to different canvases: the animation sits on the
    // overlay's canvas, while the root is the popup canvas. Code that looks up one must not expect
    // the other.
    registry->windows.push_back({MenuAnimationWindow::Generic, animation});
    registry->roots.push_back({MenuAnimationWindow::Generic, popupCanvas});
}

// Nests the widgets as root, Window, Background, and then title, close button, scroll area and
// footer inside Background. Resizing the background therefore carries everything else with it.
void BuildFlexibleWindow(GameObject& root) {
    RectTransform* rootRect = Root(root);
    rootRect->Stretch();
    auto* dialog = root.AddComponent<FlexibleWindow>();
    auto* ui = root.AddComponent<FlexibleWindowUI>();
    // The window's Body, ScrollArea and Content all go through this handle; without it the sizing
    // steps find nothing to work on.
    dialog->_ui = ui;

    RectTransform* window = Child(rootRect, "Window");
    window->Stretch();
    // The animation gets the Window child rather than the root, so the root and its dialog
    // component stay active while the window is hidden.
    dialog->animationParam.SetObject(window->gameObject);

    RectTransform* body = Child(window, "Background");
    // The pivot on the top edge makes the body grow downwards, and Centralize and CentralizeScroll
    // compute positions from it. Changing it shifts both.
    body->pivot = {0.5f, 1};
    body->sizeDelta = {275, 60};
    ui->background = body->gameObject->AddComponent<platform::Image>();

    RectTransform* title = Child(body, "Tittle");
    // Anchored along the body's top edge with its own pivot at the bottom, so the title bar stands
    // above the body and takes no room from the content.
    title->SetAnchors({0, 1}, {1, 1});
    title->pivot = {0.5f, 0};
    ui->tittleRect = title->gameObject->AddComponent<platform::Image>();
    RectTransform* titleText = Child(title, "Text");
    titleText->Stretch();
    ui->tittle_Text = AddText(titleText, 14, platform::TextAlignment::Center);

    RectTransform* close = Child(body, "Close");
    // Anchor and pivot share the upper right corner, which keeps the button inside that corner at
    // any body width.
    close->SetAnchors({1, 1}, {1, 1});
    close->pivot = {1, 1};
    auto* closeImage = close->gameObject->AddComponent<platform::Image>();
    auto* closeButton = close->gameObject->AddComponent<platform::Button>();
    closeButton->targetGraphic = closeImage;
    Handle<FlexibleWindowUI> uiHandle(ui);
    closeButton->onClick.Add([uiHandle] {
        if (FlexibleWindowUI* widgets = uiHandle.Get()) widgets->InputClose();
    });
    ui->closeButton = closeButton;

    RectTransform* scroll = Child(body, "Scroll");
    RectTransform* content = nullptr;
    // AddScroll hands back the content rectangle it made; the column's layout has to go on that
    // one, not on the scroll area.
    ui->scrollProperty.scrollRect = AddScroll(scroll, true, &content);
    ui->scrollProperty.rect = scroll;
    auto* column = content->gameObject->AddComponent<platform::VerticalLayoutGroup>();
    // CalculeHeight reads this spacing from the content, so the measured height follows a change
    // here.
    column->spacing = 2;
    column->childAlignment = platform::TextAnchor::UpperLeft;
    column->childControlWidth = true;
    column->childControlHeight = true;
    column->childForceExpandWidth = true;
    // Elements keep their preferred heights instead of sharing out leftover space, which would
    // make the measured height depend on the current size.
    column->childForceExpandHeight = false;
    // Fits the content to its elements' total height, which is what ScrollHeight reports and what
    // makes a long dialog scroll.
    content->gameObject->AddComponent<platform::ContentSizeFitter>()->verticalFit =
        platform::ContentSizeFitter::FitMode::PreferredSize;

    // The footer is a separate scroll area lying in a row, so its buttons are not part of the
    // pooled column or its height.
    RectTransform* footer = Child(body, "Buttons");
    RectTransform* row = nullptr;
    ui->horizontalButtonProperty.scrollRect = AddScroll(footer, false, &row);
    ui->horizontalButtonProperty.rect = footer;
    auto* buttons = row->gameObject->AddComponent<platform::HorizontalLayoutGroup>();
    buttons->spacing = 4;
    buttons->childAlignment = platform::TextAnchor::MiddleCenter;
    buttons->childControlWidth = true;
    buttons->childControlHeight = true;
    // Buttons keep their own widths but fill the row's height.
    buttons->childForceExpandWidth = false;
    buttons->childForceExpandHeight = true;

    // Done last: the template starts with its window hidden until the dialog shows it.
    window->gameObject->SetActive(false);
}

void BuildLayoutButton(GameObject& root) {
    RectTransform* rect = Root(root);
    rect->sizeDelta = {110, 28};
    auto* image = root.AddComponent<platform::Image>();
    auto* button = root.AddComponent<platform::Button>();
    button->targetGraphic = image;
    auto* layout = root.AddComponent<platform::LayoutElement>();
    // The footer row controls its children's widths, so the size set above would not hold by
    // itself; the minimum keeps the button at least 110 wide.
    layout->minWidth = 110;
    auto* footerButton = root.AddComponent<FlexibleLayoutButton>();
    footerButton->button_image = image;
    footerButton->button_component = button;
    footerButton->objectReference = &root;
    RectTransform* label = Child(rect, "Text");
    label->Stretch();
    footerButton->tittle_text = AddText(label, 10, platform::TextAlignment::Center);
    Handle<FlexibleLayoutButton> handle(footerButton);
    button->onClick.Add([handle] {
        if (FlexibleLayoutButton* b = handle.Get()) b->OnClick();
    });
}

void BuildText(GameObject& root) {
    RectTransform* rect = Root(root);
    auto* element = root.AddComponent<FlexibleText>();
    element->type = FlexibleObjectType::Text;
    // The two references every element needs: the dialog measures rectTransform, and Show and
    // Reset switch objectReference on and off. Without the first, the element counts as having no
    // height.
    element->rectTransform = rect;
    element->objectReference = &root;
    // The text sits on the root itself, with no fixed height, so the column can size the element
    // by its text.
    element->text = AddText(rect, 10, platform::TextAlignment::Bottom);
}

void BuildInput(GameObject& root) {
    RectTransform* rect = Root(root);
    auto* element = root.AddComponent<FlexibleInput>();
    element->type = FlexibleObjectType::Input;
    element->rectTransform = rect;
    element->objectReference = &root;
    // The element is a small column of its own, label above field, and its height follows from
    // both.
    auto* column = root.AddComponent<platform::VerticalLayoutGroup>();
    column->spacing = 2;
    column->childControlWidth = true;
    column->childControlHeight = true;
    column->childForceExpandHeight = false;

    RectTransform* label = Child(rect, "Tittle");
    element->tittle_text = AddText(label, 10, platform::TextAlignment::Left);

    RectTransform* fieldRect = Child(rect, "Field");
    // The image gives the field a visible area that can be clicked.
    fieldRect->gameObject->AddComponent<platform::Image>();
    auto* field = fieldRect->gameObject->AddComponent<platform::InputField>();
    auto* size = fieldRect->gameObject->AddComponent<platform::LayoutElement>();
    // The field's height is fixed at 22; the label's is left to its text.
    size->minHeight = 22;
    size->preferredHeight = 22;
    RectTransform* typed = Child(fieldRect, "Text");
    typed->Stretch();
    field->textComponent = AddText(typed, 10, platform::TextAlignment::Left);
    RectTransform* hint = Child(fieldRect, "Placeholder");
    hint->Stretch();
    platform::Text* hintText = AddText(hint, 10, platform::TextAlignment::Left);
    hintText->text = "...";
    // Half transparent, to set the hint apart from typed text.
    hintText->color = {1, 1, 1, 0.5f};
    field->placeholder = hintText;
    element->inputField = field;

    Handle<FlexibleInput> handle(element);
    // The typed text passed with the event is dropped; OnFinish is called without it.
    field->onEndEdit.Add([handle](const std::string&) {
        if (FlexibleInput* input = handle.Get()) input->OnFinish();
    });
}

void BuildImageGrid(GameObject& root) {
    RectTransform* rect = Root(root);
    auto* element = root.AddComponent<FlexibleImageGrid>();
    element->type = FlexibleObjectType::Image;
    element->rectTransform = rect;
    element->objectReference = &root;
    // Must match the name under which BuildImage is registered below.
    element->template_ = "Flexible Image";
    auto* grid = root.AddComponent<platform::GridLayoutGroup>();
    grid->cellSize = {35, 60};
    grid->spacing = {2, 2};
    grid->childAlignment = platform::TextAnchor::UpperCenter;
    grid->constraint = platform::GridLayoutGroup::Constraint::FixedColumnCount;
    // Starts with a single column; the element holds the grid component and can change the count.
    grid->constraintCount = 1;
    element->gridComponent = grid;
}

void BuildImage(GameObject& root) {
    RectTransform* rect = Root(root);
    auto* element = root.AddComponent<FlexibleImage>();
    element->type = FlexibleObjectType::Image;
    element->rectTransform = rect;
    element->objectReference = &root;
    RectTransform* icon = Child(rect, "Icon");
    element->icon_image = icon->gameObject->AddComponent<platform::Image>();
    // Pictures of other proportions are fitted into the cell instead of being stretched.
    element->icon_image->preserveAspect = true;
    RectTransform* caption = Child(rect, "Tittle");
    // Anchored to the bottom edge with its pivot at the top, so the caption hangs 14 units below
    // the image's rectangle and covers none of it.
    caption->SetAnchors({0, 0}, {1, 0});
    caption->pivot = {0.5f, 1};
    caption->sizeDelta = {0, 14};
    element->tittle_text = AddText(caption, 10, platform::TextAlignment::Bottom);
}

void BuildToggle(GameObject& root) {
    RectTransform* rect = Root(root);
    ElementHeight(root, 24);
    // The type is left at its default, Text, here and in the builders that follow. That does no
    // harm to pooling, which compares the exact class and not this value.
    auto* element = root.AddComponent<FlexibleToggle>();
    element->rectTransform = rect;
    element->objectReference = &root;
    element->tittle_text = Label(rect, 0.8f);
    RectTransform* box = Child(rect, "Toggle");
    // Pinned to the middle of the right edge, so the box stays 20 by 20 whatever the element's
    // width; the label ends at 80 percent.
    box->SetAnchors({1, 0.5f}, {1, 0.5f});
    box->pivot = {1, 0.5f};
    box->sizeDelta = {20, 20};
    AddImage(box, "ui/toggle-box");
    auto* toggle = box->gameObject->AddComponent<platform::Toggle>();
    RectTransform* mark = Child(box, "Checkmark");
    Inset(mark, 4, 4, 4, 4);
    // The toggle shows and hides this graphic with its state, so the mark needs no code of its
    // own.
    toggle->graphic = AddImage(mark, "ui/toggle-check");
    // The mark takes no pointer hits, so a click on it lands on the box beneath.
    mark->gameObject->GetComponent<platform::Image>()->raycastTarget = false;
    element->toggle = toggle;
    Handle<FlexibleToggle> handle(element);
    toggle->onValueChanged.Add([handle](bool) {
        if (FlexibleToggle* t = handle.Get()) t->OnTriggerToggle();
    });
}

void BuildSlider(GameObject& root) {
    RectTransform* rect = Root(root);
    ElementHeight(root, 36);
    auto* element = root.AddComponent<FlexibleSlider>();
    element->rectTransform = rect;
    element->objectReference = &root;
    RectTransform* label = Child(rect, "Tittle");
    // The label takes the upper half of the element and the bar the lower half.
    label->SetAnchors({0, 0.5f}, {1, 1});
    label->sizeDelta = {0, 0};
    element->text = AddText(label, 10, platform::TextAlignment::Left);
    RectTransform* bar = Child(rect, "Slider");
    bar->SetAnchors({0, 0}, {1, 0.5f});
    // A negative height delta shrinks the bar within its half: 36 / 2 - 6 = 12 units high.
    bar->sizeDelta = {0, -6};
    AddImage(bar, "ui/slider-back");
    auto* slider = bar->gameObject->AddComponent<platform::Slider>();
    RectTransform* fill = Child(bar, "Fill");
    fill->SetAnchors({0, 0}, {1, 1});
    fill->sizeDelta = {0, 0};
    AddImage(fill, "ui/slider-fill")->raycastTarget = false;
    // The slider resizes this rectangle to show its value, so the fill must be a child of the bar.
    slider->fillRect = fill;
    element->sliderComponent = slider;
    Handle<FlexibleSlider> handle(element);
    // Connected to the release event, so a drag reports once at its end and not at every step.
    slider->onRelease.Add([handle](float) {
        if (FlexibleSlider* s = handle.Get()) s->OnFinishSlider();
    });
}

// Shared by the numeral and the mode elements. The class must offer tittle_text, value_text,
// buttons and OnClick(bool), or the instantiation does not compile.
template <class Element>
void BuildStepper(GameObject& root) {
    RectTransform* rect = Root(root);
    ElementHeight(root, 28);
    auto* element = root.AddComponent<Element>();
    element->rectTransform = rect;
    element->objectReference = &root;
    element->tittle_text = Label(rect, 0.5f);
    // Places a part against the right edge, where x is the part's own right edge. Increase covers
    // -24 to 0, Value -82 to -28 and Decrease -106 to -82, so the controls need 106 units beside
    // the label.
    auto place = [rect](const char* name, float x, float width) {
        RectTransform* part = Child(rect, name);
        part->SetAnchors({1, 0.5f}, {1, 0.5f});
        part->pivot = {1, 0.5f};
        part->sizeDelta = {width, 24};
        part->anchoredPosition = {x, 0};
        return part;
    };
    RectTransform* minus = place("Decrease", -82, 24);
    RectTransform* value = place("Value", -28, 54);
    RectTransform* plus = place("Increase", 0, 24);
    element->value_text = AddText(value, 10, platform::TextAlignment::Center);
    platform::Button* up = AddButton(plus, "ui/stepper-plus");
    platform::Button* down = AddButton(minus, "ui/stepper-minus");
    // Plus comes first, then minus; code that indexes the pair depends on this order.
    element->buttons = {up, down};
    Handle<Element> handle(element);
    up->onClick.Add([handle] {
        if (Element* e = handle.Get()) e->OnClick(true);
    });
    down->onClick.Add([handle] {
        if (Element* e = handle.Get()) e->OnClick(false);
    });
}

void BuildScore(GameObject& root) {
    RectTransform* rect = Root(root);
    ElementHeight(root, 72);
    auto* element = root.AddComponent<FlexibleScore>();
    element->rectTransform = rect;
    element->objectReference = &root;
    // Makes one text line, with top measured down from the element's upper edge. Lines are 16 high
    // and 18 apart, which leaves a gap of 2; the last ends at 36 + 16 = 52, inside the 72 of the
    // element.
    auto line = [rect](const char* name, float top) {
        RectTransform* part = Child(rect, name);
        part->SetAnchors({0, 1}, {0.6f, 1});
        part->pivot = {0, 1};
        part->sizeDelta = {0, 16};
        part->anchoredPosition = {0, -top};
        return AddText(part, 10, platform::TextAlignment::Left);
    };
    element->kill_text = line("Kill", 0);
    element->death_text = line("Death", 18);
    element->score_text = line("Score", 36);
    RectTransform* gauge = Child(rect, "Percent");
    // Starts at 65 percent of the width, clear of the text lines, which end at 60 percent. The 56
    // square is centred in the height of 72, with 8 units above and below.
    gauge->SetAnchors({0.65f, 0.5f}, {0.65f, 0.5f});
    gauge->pivot = {0, 0.5f};
    gauge->sizeDelta = {56, 56};
    AddImage(gauge, "ui/score-back");
    RectTransform* fill = Child(gauge, "Fill");
    Inset(fill, 0, 0, 0, 0);
    platform::Image* ring = AddImage(fill, "ui/score-fill");
    // A filled image draws only the part its fill amount allows, here as a turn around the centre,
    // so the percentage needs no other geometry.
    ring->type = platform::Image::Type::Filled;
    ring->fillMethod = platform::Image::FillMethod::Radial360;
    // Purely a display, so it must not catch pointer input.
    ring->raycastTarget = false;
    element->percent_graphic = ring;
    RectTransform* label = Child(gauge, "Text");
    label->Stretch();
    element->percent_text = AddText(label, 10, platform::TextAlignment::Center);
}

void BuildGrid(GameObject& root) {
    RectTransform* rect = Root(root);
    auto* element = root.AddComponent<FlexibleGrid>();
    element->rectTransform = rect;
    element->objectReference = &root;
    auto* grid = root.AddComponent<platform::GridLayoutGroup>();
    grid->cellSize = {100, 33.5f};
    grid->spacing = {4, 4};
    grid->childAlignment = platform::TextAnchor::UpperCenter;
    grid->constraint = platform::GridLayoutGroup::Constraint::FixedColumnCount;
    // Two columns of 100 with a gap of 4 take 204 units across. Five cells make three rows, 3 *
    // 33.5 + 2 * 4 = 108.5 units high.
    grid->constraintCount = 2;
    element->gridComponent = grid;
}

void BuildGridButton(GameObject& root) {
    RectTransform* rect = Root(root);
    auto* element = root.AddComponent<FlexibleGridButton>();
    element->rectTransform = rect;
    element->objectReference = &root;
    // The same picture the button is built with below; change both together.
    element->default_icon = "ui/grid-button";
    platform::Button* button = AddButton(rect, "ui/grid-button");
    element->button_component = button;
    // The button knows its target only as a general graphic, so the cast finds the image and gives
    // null if it is of another kind.
    element->button_image = button->targetGraphic.Get()
                                ? dynamic_cast<platform::Image*>(button->targetGraphic.Get())
                                : nullptr;
    RectTransform* icon = Child(rect, "Icon");
    // The icon sits at the left edge, 4 units in and centred vertically, while the label spans the
    // whole button.
    icon->SetAnchors({0, 0.5f}, {0, 0.5f});
    icon->pivot = {0, 0.5f};
    icon->anchoredPosition = {4, 0};
    platform::Image* iconImage = AddImage(icon, "");
    iconImage->raycastTarget = false;
    iconImage->preserveAspect = true;
    // Hidden by default, so a button without an icon shows no empty image; whoever sets a picture
    // must also activate the object.
    icon->gameObject->SetActive(false);
    element->icon_image = iconImage;
    RectTransform* label = Child(rect, "Text");
    label->Stretch();
    element->tittle_text = AddText(label, 10, platform::TextAlignment::Center);
    Handle<FlexibleGridButton> handle(element);
    button->onClick.Add([handle] {
        if (FlexibleGridButton* b = handle.Get()) b->OnClick();
    });
}

void BuildHorizontalGroup(GameObject& root) {
    RectTransform* rect = Root(root);
    auto* element = root.AddComponent<FlexibleHorizontalGroup>();
    element->rectTransform = rect;
    element->objectReference = &root;
    // Names the inner template, the one BuildGroupButton is registered under.
    element->elementPrefab = "Flexible Button";
    auto* size = root.AddComponent<platform::LayoutElement>();
    // Matches the preferred height of the buttons in the group, so the row fits them exactly.
    size->preferredHeight = 33.5f;
    element->layoutElement = size;
    RectTransform* content = nullptr;
    // The element's own rectangle is the scroll area, so a row wider than the dialog scrolls
    // sideways instead of widening it.
    element->scrollProperty.scrollRect = AddScroll(rect, false, &content);
    element->scrollProperty.rect = rect;
    auto* row = content->gameObject->AddComponent<platform::HorizontalLayoutGroup>();
    row->spacing = 4;
    row->childAlignment = platform::TextAnchor::MiddleCenter;
    row->childControlWidth = true;
    row->childControlHeight = true;
    // Buttons keep their preferred widths and are centred together, not spread over the row.
    row->childForceExpandWidth = false;
    row->childForceExpandHeight = true;
}

void BuildGroupButton(GameObject& root) {
    RectTransform* rect = Root(root);
    auto* element = root.AddComponent<FlexibleButton>();
    element->rectTransform = rect;
    element->objectReference = &root;
    element->defaultButtonIcon = "ui/group-button";
    platform::Button* button = AddButton(rect, "ui/group-button");
    element->button_component = button;
    // Gives null when the target graphic is missing or is not an image.
    element->background = dynamic_cast<platform::Image*>(button->targetGraphic.Get());
    auto* size = root.AddComponent<platform::LayoutElement>();
    // Preferred sizes, not minimums: 40 wide is the starting width, and the element holds the
    // layout component so it can be changed.
    size->preferredWidth = 40;
    size->preferredHeight = 33.5f;
    element->layoutElement = size;
    RectTransform* label = Child(rect, "Text");
    label->Stretch();
    element->tittle_text = AddText(label, 10, platform::TextAlignment::Center);
    Handle<FlexibleButton> handle(element);
    button->onClick.Add([handle] {
        if (FlexibleButton* b = handle.Get()) b->OnClick();
    });
}

// A group laying out its inner elements in a column that grows with them.
template <class Group>
void BuildColumnGroup(GameObject& root, const char* inner) {
    // Used by the text and the toggle groups, whose classes must offer elementPrefab and
    // scrollProperty.
    RectTransform* rect = Root(root);
    auto* element = root.AddComponent<Group>();
    element->rectTransform = rect;
    element->objectReference = &root;
    element->elementPrefab = inner;
    // Two nested columns: this one gives the root the height of Content, and the inner one stacks
    // the elements. Without the outer column the group would not grow with its elements.
    auto* outer = root.AddComponent<platform::VerticalLayoutGroup>();
    outer->childControlWidth = true;
    outer->childControlHeight = true;
    outer->childForceExpandHeight = false;
    RectTransform* content = Child(rect, "Content");
    auto* column = content->gameObject->AddComponent<platform::VerticalLayoutGroup>();
    column->spacing = 2;
    column->childControlWidth = true;
    column->childControlHeight = true;
    column->childForceExpandHeight = false;
    // Added directly instead of through AddScroll, because Content here is a laid out child that
    // sets the group's height. Only vertical movement is left on.
    auto* scroll = root.AddComponent<platform::ScrollRect>();
    scroll->horizontal = false;
    scroll->content = content;
    element->scrollProperty.scrollRect = scroll;
    element->scrollProperty.rect = rect;
}

}  // namespace

// Has to run before a template is requested by one of these names. The literal names must agree
// with the theme's entries and with the inner names the grid and group builders store; a mismatch
// shows up only at run time, as a failed load.
void RegisterDialogTemplates() {
    platform::Resources::Register(MenuAnimation::kTemplateName, BuildMenuAnimation);
    platform::Resources::Register(FlexibleWindow::kTemplateName, BuildFlexibleWindow);
    platform::Resources::Register(FlexibleLayoutButton::kTemplateName, BuildLayoutButton);
    platform::Resources::Register("Flexible Text", BuildText);
    platform::Resources::Register("Flexible Input", BuildInput);
    platform::Resources::Register("Flexible Image Grid", BuildImageGrid);
    platform::Resources::Register("Flexible Image", BuildImage);
    platform::Resources::Register("Flexible Toggle", BuildToggle);
    platform::Resources::Register("Flexible Slider", BuildSlider);
    // One builder serves both steppers; only the element class differs.
    platform::Resources::Register("Flexible Numeral", BuildStepper<FlexibleNumeral>);
    platform::Resources::Register("Flexible Mode", BuildStepper<FlexibleMode>);
    platform::Resources::Register("Flexible Score", BuildScore);
    platform::Resources::Register("Flexible Grid", BuildGrid);
    platform::Resources::Register("Flexible Grid Button", BuildGridButton);
    platform::Resources::Register("Flexible Horizontal Group", BuildHorizontalGroup);
    platform::Resources::Register("Flexible Button", BuildGroupButton);
    // Wrapped in a lambda because the column builder also needs the name of its inner template,
    // which a registered builder is not passed.
    platform::Resources::Register("Flexible Text Group", [](GameObject& root) {
        BuildColumnGroup<FlexibleTextGroup>(root, "Flexible Text");
    });
    platform::Resources::Register("Flexible Toggle Group", [](GameObject& root) {
        BuildColumnGroup<FlexibleToggleGroup>(root, "Flexible Toggle");
    });
}

// Lists the class names that theme entries are compared with, which are separate from the template
// names registered above. A new element class needs a line here as well as a registered template.
// The list is built on the first call and shared afterwards, so callers may keep the reference.
const std::vector<std::string>& FlexibleElementTypes() {
    static const std::vector<std::string> types = {
        FlexibleText::kTypeName,       FlexibleInput::kTypeName,
        FlexibleImageGrid::kTypeName,  FlexibleImage::kTypeName,
        FlexibleToggle::kTypeName,     FlexibleSlider::kTypeName,
        FlexibleNumeral::kTypeName,    FlexibleMode::kTypeName,
        FlexibleScore::kTypeName,      FlexibleGrid::kTypeName,
        FlexibleGridButton::kTypeName, FlexibleHorizontalGroup::kTypeName,
        FlexibleButton::kTypeName,     FlexibleTextGroup::kTypeName,
        FlexibleToggleGroup::kTypeName};
    return types;
}
