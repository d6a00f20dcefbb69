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
#include "ui/FlexibleImageGrid.h"
#include "ui/FlexibleInput.h"
#include "ui/FlexibleLayoutButton.h"
#include "ui/FlexibleText.h"
#include "ui/FlexibleWindow.h"
#include "ui/FlexibleWindowUI.h"
#include "ui/MenuAnimation.h"
#include "ui/WindowAnimation.h"
#include "ui/WindowAnimationMotor.h"

using platform::GameObject;
using platform::Handle;
using platform::RectTransform;
using platform::Vector2;

namespace {

// The canvas size the popups are laid out for; a wider or taller screen scales them with its
// height.
constexpr Vector2 kReferenceResolution{603.4f, 339.4f};

RectTransform* Child(RectTransform* parent, const char* name) {
    return RectTransform::Create(name, parent);
}

RectTransform* Root(GameObject& root) {
    return root.AddComponent<RectTransform>();
}

void AddCanvas(GameObject& object, int sortingOrder) {
    if (!object.GetComponent<RectTransform>()) object.AddComponent<RectTransform>();
    object.AddComponent<platform::Canvas>()->sortingOrder = sortingOrder;
    auto* scaler = object.AddComponent<platform::CanvasScaler>();
    scaler->referenceResolution = kReferenceResolution;
    scaler->matchWidthOrHeight = 1;
}

platform::Text* AddText(RectTransform* rect, float size, platform::TextAlignment alignment) {
    auto* text = rect->gameObject->AddComponent<platform::Text>();
    text->fontSize = size;
    text->alignment = alignment;
    text->raycastTarget = false;
    return text;
}

// A scroll view with a viewport and a content.
platform::ScrollRect* AddScroll(RectTransform* area, bool vertical, RectTransform** content) {
    auto* scroll = area->gameObject->AddComponent<platform::ScrollRect>();
    scroll->vertical = vertical;
    scroll->horizontal = !vertical;
    RectTransform* viewport = Child(area, "Viewport");
    viewport->Stretch();
    RectTransform* inner = Child(viewport, "Content");
    if (vertical) {
        inner->SetAnchors({0, 1}, {1, 1});
        inner->pivot = {0.5f, 1};
    } else {
        inner->Stretch();
    }
    inner->sizeDelta = {0, 0};
    scroll->viewport = viewport;
    scroll->content = inner;
    *content = inner;
    return scroll;
}

void BuildMenuAnimation(GameObject& root) {
    auto* registry = root.AddComponent<MenuAnimation>();

    GameObject* overlayCanvas = GameObject::Create("Generic Animation", &root.transform);
    AddCanvas(*overlayCanvas, 3);
    RectTransform* overlayRect = Child(overlayCanvas->GetComponent<RectTransform>(), "Overlay");
    overlayRect->Stretch();
    auto* overlay = overlayRect->gameObject->AddComponent<platform::Image>();
    overlay->color = platform::Color::Clear();
    overlayRect->gameObject->SetActive(false);

    auto* tween = overlayCanvas->AddComponent<platform::WindowTween>();
    tween->target = overlay;
    tween->SetFade(0, 0.7f);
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

    registry->windows.push_back({MenuAnimationWindow::Generic, animation});
    registry->roots.push_back({MenuAnimationWindow::Generic, popupCanvas});
}

void BuildFlexibleWindow(GameObject& root) {
    RectTransform* rootRect = Root(root);
    rootRect->Stretch();
    auto* dialog = root.AddComponent<FlexibleWindow>();
    auto* ui = root.AddComponent<FlexibleWindowUI>();
    dialog->_ui = ui;

    RectTransform* window = Child(rootRect, "Window");
    window->Stretch();
    dialog->animationParam.SetObject(window->gameObject);

    RectTransform* body = Child(window, "Background");
    body->pivot = {0.5f, 1};
    body->sizeDelta = {275, 60};
    ui->background = body->gameObject->AddComponent<platform::Image>();

    RectTransform* title = Child(body, "Tittle");
    title->SetAnchors({0, 1}, {1, 1});
    title->pivot = {0.5f, 0};
    ui->tittleRect = title->gameObject->AddComponent<platform::Image>();
    RectTransform* titleText = Child(title, "Text");
    titleText->Stretch();
    ui->tittle_Text = AddText(titleText, 14, platform::TextAlignment::Center);

    RectTransform* close = Child(body, "Close");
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
    ui->scrollProperty.scrollRect = AddScroll(scroll, true, &content);
    ui->scrollProperty.rect = scroll;
    auto* column = content->gameObject->AddComponent<platform::VerticalLayoutGroup>();
    column->spacing = 2;
    column->childAlignment = platform::TextAnchor::UpperLeft;
    column->childControlWidth = true;
    column->childControlHeight = true;
    column->childForceExpandWidth = true;
    column->childForceExpandHeight = false;
    content->gameObject->AddComponent<platform::ContentSizeFitter>()->verticalFit =
        platform::ContentSizeFitter::FitMode::PreferredSize;

    RectTransform* footer = Child(body, "Buttons");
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

    window->gameObject->SetActive(false);
}

void BuildLayoutButton(GameObject& root) {
    RectTransform* rect = Root(root);
    rect->sizeDelta = {110, 28};
    auto* image = root.AddComponent<platform::Image>();
    auto* button = root.AddComponent<platform::Button>();
    button->targetGraphic = image;
    auto* layout = root.AddComponent<platform::LayoutElement>();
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
    element->rectTransform = rect;
    element->objectReference = &root;
    element->text = AddText(rect, 10, platform::TextAlignment::Bottom);
}

void BuildInput(GameObject& root) {
    RectTransform* rect = Root(root);
    auto* element = root.AddComponent<FlexibleInput>();
    element->type = FlexibleObjectType::Input;
    element->rectTransform = rect;
    element->objectReference = &root;
    auto* column = root.AddComponent<platform::VerticalLayoutGroup>();
    column->spacing = 2;
    column->childControlWidth = true;
    column->childControlHeight = true;
    column->childForceExpandHeight = false;

    RectTransform* label = Child(rect, "Tittle");
    element->tittle_text = AddText(label, 10, platform::TextAlignment::Left);

    RectTransform* fieldRect = Child(rect, "Field");
    fieldRect->gameObject->AddComponent<platform::Image>();
    auto* field = fieldRect->gameObject->AddComponent<platform::InputField>();
    auto* size = fieldRect->gameObject->AddComponent<platform::LayoutElement>();
    size->minHeight = 22;
    size->preferredHeight = 22;
    RectTransform* typed = Child(fieldRect, "Text");
    typed->Stretch();
    field->textComponent = AddText(typed, 10, platform::TextAlignment::Left);
    RectTransform* hint = Child(fieldRect, "Placeholder");
    hint->Stretch();
    platform::Text* hintText = AddText(hint, 10, platform::TextAlignment::Left);
    hintText->text = "...";
    hintText->color = {1, 1, 1, 0.5f};
    field->placeholder = hintText;
    element->inputField = field;

    Handle<FlexibleInput> handle(element);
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
    element->template_ = "Flexible Image";
    auto* grid = root.AddComponent<platform::GridLayoutGroup>();
    grid->cellSize = {35, 60};
    grid->spacing = {2, 2};
    grid->childAlignment = platform::TextAnchor::UpperCenter;
    grid->constraint = platform::GridLayoutGroup::Constraint::FixedColumnCount;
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
    element->icon_image->preserveAspect = true;
    RectTransform* caption = Child(rect, "Tittle");
    caption->SetAnchors({0, 0}, {1, 0});
    caption->pivot = {0.5f, 1};
    caption->sizeDelta = {0, 14};
    element->tittle_text = AddText(caption, 10, platform::TextAlignment::Bottom);
}

}  // namespace

void RegisterDialogTemplates() {
    platform::Resources::Register(MenuAnimation::kTemplateName, BuildMenuAnimation);
    platform::Resources::Register(FlexibleWindow::kTemplateName, BuildFlexibleWindow);
    platform::Resources::Register(FlexibleLayoutButton::kTemplateName, BuildLayoutButton);
    platform::Resources::Register("Flexible Text", BuildText);
    platform::Resources::Register("Flexible Input", BuildInput);
    platform::Resources::Register("Flexible Image Grid", BuildImageGrid);
    platform::Resources::Register("Flexible Image", BuildImage);
}

const std::vector<std::string>& FlexibleElementTypes() {
    static const std::vector<std::string> types = {
        FlexibleText::kTypeName, FlexibleInput::kTypeName, FlexibleImageGrid::kTypeName,
        FlexibleImage::kTypeName};
    return types;
}
