/*
 * Runs the shared item-grid popup, whose cells call back when pressed. RequestWindow makes the
 * window if needed, applies the theme, sets up the closing and opens it; the caller's open
 * callback then sets the grid's options and passes the items to Request. Request fills cells from
 * a pool and sizes the window to the item count, so the options have to be set before it. A press
 * goes from the cell's button to the item's action, and the back button goes through the grid to
 * the menu's Close.
 */
#include "ui/SelectElementMenu.h"

#include <algorithm>
#include <cmath>

#include "core/Orvane.h"
#include "core/SoundManager.h"
#include "core/StaticComponents.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Waits.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/MenuAnimation.h"

using platform::GameObject;
using platform::Handle;
using platform::RectTransform;
using platform::Vector2;

// ---- a cell -------------------------------------------------------------------------------------

void SelectElementObject::Initialize(const platform::Sprite& background,
                                     const platform::Sprite& frame, const platform::Font& font) {
    // Runs once, when FreeCell makes the cell, so a reused cell keeps the theme it was created
    // with.
    if (platform::Image* image = background_image.Get()) image->sprite = background;
    if (platform::Image* image = frame_image.Get()) image->sprite = frame;
    if (platform::Text* text = tittle_text.Get()) text->font = font;
    if (platform::Text* text = amount_text.Get()) text->font = font;
}

void SelectElementObject::Configure(const SelectElementData& item, bool showTittle,
                                    const std::optional<SelectElementObjectSettings>& settings) {
    // The item is copied because OnClick needs its action after the caller's list is gone.
    data = item;
    platform::Image* icon = icon_image.Get();
    if (settings && icon)
        if (RectTransform* rect = icon->Rect()) rect->sizeDelta = settings->imageSize;
    // Cells are reused, so a tint left by an earlier item has to be undone: without an override, a
    // frame that is not white is set back to white.
    if (platform::Image* frame = frame_image.Get()) {
        if (!(item.OverrideFrameColor == platform::Color::White()))
            frame->color = item.OverrideFrameColor;
        else if (!(frame->color == platform::Color::White()))
            frame->color = platform::Color::White();
    }
    if (icon) icon->sprite = item.Icon;
    if (platform::Text* title = tittle_text.Get()) title->text = showTittle ? item.Tittle : "";
    platform::Text* amount = amount_text.Get();
    if (amount) {
        // The override text comes first, then the count of a consumable. With Amount 5 and no
        // override, a consumable shows 5 and another item shows nothing.
        if (!item.OverrideAmountText.empty())
            amount->text = item.OverrideAmountText;
        else if (item.Consumable)
            amount->text = std::to_string(item.Amount);
        else
            amount->text.clear();
    }
    gameObject->SetActive(true);
    Initialized = true;
    if (platform::Button* control = button.Get())
        control->interactable = static_cast<bool>(item.OnSelect);
    if (amount && item.AmountTextSettings) {
        const TextMeshSettings& style = *item.AmountTextSettings;
        // The middle two components change places: (1, 2, 3, 4) is passed on as 1, 3, 2, 4.
        amount->margins = {style.Margins.x, style.Margins.z, style.Margins.y, style.Margins.w};
        amount->fontSize = style.FontSize;
        amount->alignment = style.Alignment;
    }
}

// The cell stays in the pool; clearing Initialized is what lets FreeCell hand it out again.
void SelectElementObject::Disable() {
    gameObject->SetActive(false);
    Initialized = false;
}

void SelectElementObject::OnClick() {
    if (data.OnSelect) {
        // Runs from a copy, because the action may refill the grid. That overwrites `data` in this
        // cell and would destroy the function while it is running.
        auto action = data.OnSelect;
        action();
    }
}

// ---- the grid -----------------------------------------------------------------------------------

const SelectElementSettings& SelectElementGrid::Settings() {
    if (StaticComponents* hub = StaticComponents::Instance(); hub && hub->Orvane())
        return hub->Orvane()->SelectElementSettings();
    static const SelectElementSettings fallback;
    return fallback;
}

// Returns a pooled cell that is not in use, or makes one and adds it to the pool; handles of
// destroyed cells are skipped. The result is not yet marked as used, so the caller must set
// Initialized before asking again or it gets the same cell. Null means that no cell could be made.
SelectElementObject* SelectElementGrid::FreeCell() {
    for (auto& handle : poolComponents)
        if (SelectElementObject* cell = handle.Get(); cell && !cell->Initialized) return cell;
    RectTransform* content = groupContent.Get();
    const platform::Template* source = platform::Resources::Load(template_.name);
    if (!content || !source) {
        platform::Log::Error("the item grid cannot make a cell: ",
                             content ? "template null" : "no grid content");
        return nullptr;
    }
    GameObject* copy = GameObject::Instantiate(*source, content->transform);
    auto* cell = copy->GetComponent<SelectElementObject>();
    if (!cell) {
        platform::Log::Error("template '", template_.name, "' has no SelectElementObject");
        GameObject::Destroy(copy);
        return nullptr;
    }
    const SelectElementSettings& theme = Settings();
    cell->Initialize(theme.GridElementBackgroundSprite(), theme.GridElementFrameSprite(),
                     theme.Font());
    poolComponents.emplace_back(cell);
    return cell;
}

void SelectElementGrid::Request(const std::vector<SelectElementData>& data) {
    // Releasing the old cells first lets them be reused from the front of the pool: after 8 items,
    // a request for 3 refills three cells and leaves five hidden.
    if (Initialized)
        for (auto& handle : poolComponents)
            if (SelectElementObject* cell = handle.Get()) cell->Disable();
    int used = 0;
    for (const SelectElementData& item : data) {
        SelectElementObject* cell = FreeCell();
        if (!cell) break;
        cell->Initialized = true;
        cell->Configure(item, ShowTittle, ElementObjectSettings);
        ++used;
    }
    Initialized = true;

    platform::GridLayoutGroup* layout = group.Get();
    if (layout) {
        layout->cellSize = GridSettings ? GridSettings->cellSize : default_cellSize;
        layout->constraint = platform::GridLayoutGroup::Constraint::FixedColumnCount;
        layout->constraintCount =
            GridSettings ? GridSettings->constraintCount : default_constraintCount;
    }
    Vector2 cell = layout ? layout->cellSize : default_cellSize;
    Vector2 spacing = layout ? layout->spacing : Vector2{};
    // At least one column, since the row count below divides by it.
    int columns = std::max(1, layout ? layout->constraintCount : default_constraintCount);
    int n = static_cast<int>(data.size());
    int k = std::min(columns, n);
    // With 7 items, 5 columns, cells of 80 and spacing of 6, a row is 5 * 80 + 4 * 6 = 424 wide.
    // The window becomes 424 + 2 * 40 = 504 before the theme's padding, and the content 2 * (80 +
    // 6) = 172 high.
    float w = cell.x * static_cast<float>(k) + spacing.x * static_cast<float>(k - 1);
    float width = std::max(2 * backgroundPadding + w, minWidth);
    // A full row still counts as one: with 5 columns, 5 items use the minimum geometry and 6 the
    // maximum.
    bool oneRow = n <= columns;
    ::WindowSettings geometry = oneRow ? minSettings : maxSettings;
    // The override serves this request and is then dropped.
    if (WindowSettings) {
        geometry = oneRow ? WindowSettings->minSettings : WindowSettings->maxSettings;
        WindowSettings.reset();
    }
    const SelectElementSettings& theme = Settings();
    RectTransform* window = windowRect.Get();
    RectTransform* scroll = scrollRect.Get();
    if (window) {
        window->anchoredPosition.y = geometry.windowPosY;
        window->sizeDelta = Vector2{width, geometry.windowY} + theme.BackgroundPadding();
    }
    if (scroll) {
        if (oneRow) {
            scroll->sizeDelta = {w, geometry.scrollY};
            // The scroll view is not a child of the window, so it has to be moved along with it.
            if (window) scroll->anchoredPosition = window->anchoredPosition + theme.ScrollOffset();
        } else {
            scroll->sizeDelta = {w, geometry.scrollY + 2 * spacing.y};
        }
    }
    int rows = static_cast<int>(std::ceil(static_cast<float>(used) / static_cast<float>(columns)));
    if (RectTransform* content = groupContent.Get())
        content->sizeDelta = {0, static_cast<float>(rows) * (cell.y + spacing.y)};
    // These return to their defaults for the next request. GridSettings stays set, which tells
    // InputBackButton that the default cells need restoring.
    ShowTittle = false;
    ElementObjectSettings.reset();
}

void SelectElementGrid::InputBackButton() {
    if (GridSettings) {
        if (platform::GridLayoutGroup* layout = group.Get()) {
            layout->cellSize = default_cellSize;
            layout->constraintCount = default_constraintCount;
        }
        GridSettings.reset();
    }
    if (onInputBackButton) {
        // Copied before the call, because closing can lead to a new RequestWindow, which replaces
        // onInputBackButton while the old action is still running.
        auto action = onInputBackButton;
        action();
    }
}

void SelectElementGrid::EnableBackButton(bool value) {
    platform::Button* back = backButton.Get();
    if (back && back->gameObject->ActiveSelf() != value) back->gameObject->SetActive(value);
}

// ---- the window ---------------------------------------------------------------------------------

void SelectElementUI::ConfigureRect(RectTransform* rect, const CustomRectData& data) {
    if (!rect) return;
    rect->anchoredPosition = data.pos;
    rect->sizeDelta = data.sizeDelta;
}

// Runs on each RequestWindow that has a grid, so the window follows the current theme. Widgets
// that are not bound are skipped.
void SelectElementUI::Initialize(const SelectElementSettings& settings) {
    if (platform::Image* body = background.Get()) body->sprite = settings.Background();
    if (platform::Text* title = tittle_Text.Get()) {
        title->font = settings.Font();
        title->fontSize = settings.TittleSettings().fontSize;
        ConfigureRect(title->Rect(), settings.TittleSettings().textOffset);
    }
    if (platform::Image* title = tittleRect.Get()) {
        title->sprite = settings.TittleSettings().background;
        ConfigureRect(title->Rect(), settings.TittleSettings().offset);
    }
    if (platform::Button* close = closeButton.Get()) {
        if (auto* image = close->GetComponent<platform::Image>())
            image->sprite = settings.CloseButtonSettings().background;
        ConfigureRect(close->GetComponent<RectTransform>(), settings.CloseButtonSettings().offset);
    }
}

void SelectElementUI::UpdateTittle(const std::string& tittle) {
    if (platform::Text* title = tittle_Text.Get()) title->text = tittle;
}

// ---- the popup ----------------------------------------------------------------------------------

platform::EngineHandle<SelectElementMenu> SelectElementMenu::instance;

// The stored handle is used while it is set; otherwise the popup is found or made again.
SelectElementMenu* SelectElementMenu::Instance() {
    if (instance) return instance.Get();
    instance = MenuAnimation::FindOrMakePopup<SelectElementMenu>(kTemplateName);
    return instance.Get();
}

// Makes the window under the popup's own canvas or, without one, under the shared popup root. If
// this fails, gridInstance stays empty and the next RequestWindow tries again.
void SelectElementMenu::CreateGrid() {
    GameObject* root = animationParam.Canvas();
    if (!root) root = MenuAnimation::PopupRoot();
    const platform::Template* source = platform::Resources::Load(windowTemplate.name);
    if (!root || !source) {
        platform::Log::Error("the item grid cannot make its window: ",
                             root ? "template null" : "no popup canvas");
        return;
    }
    GameObject* window = GameObject::Instantiate(*source, &root->transform);
    gridInstance = window->GetComponentInChildren<SelectElementGrid>(true);
    _ui = window->GetComponentInChildren<SelectElementUI>(true);
    if (!gridInstance) {
        platform::Log::Error("template '", windowTemplate.name, "' has no SelectElementGrid");
        GameObject::Destroy(window);
        return;
    }
    if (!animationParam.Object()) animationParam = WindowParam(root, window);
    initialized = true;
}

void SelectElementMenu::RequestWindow(Action onCloseEvent, Action onOpenWindow) {
    if (!gridInstance) CreateGrid();
    SelectElementGrid* grid = Grid();
    if (!grid) return;
    if (SelectElementUI* ui = _ui.Get()) ui->Initialize(SelectElementGrid::Settings());
    // A timer left from an earlier request would close the window that is being opened now.
    platform::Timing::Cancel(automaticClose_);
    automaticClose_ = {};
    Handle<SelectElementMenu> self(this);
    if (AutomaticClose) {
        grid->EnableBackButton(false);
        // Bound to the popup: closing it earlier cancels this.
        automaticClose_ = platform::Timing::Start(1.0, [self, onCloseEvent] {
            if (SelectElementMenu* menu = self.Get()) {
                // The wait is already firing, so its handle is cleared before Close, which would
                // otherwise cancel it from inside its own callback.
                menu->automaticClose_ = {};
                menu->Close(onCloseEvent);
            }
        });
    } else {
        grid->EnableBackButton(true);
    }
    grid->ConfigureCloseButton([self, onCloseEvent] {
        if (StaticComponents* hub = StaticComponents::instance.Get(); hub && hub->soundManager)
            hub->soundManager->PlayButtonSound();
        if (SelectElementMenu* menu = self.Get()) menu->Close(onCloseEvent);
    });
    // Opening comes last, because the open callback may fill the grid and needs the window, theme
    // and close action in place.
    Open(std::move(onOpenWindow));
    AutomaticClose = false;
}

void SelectElementMenu::ConfigureTittle(const std::string& tittle) {
    // Does nothing until the window exists, so set the title from the open callback, as
    // BaseSelectElement does.
    if (SelectElementUI* ui = _ui.Get()) ui->UpdateTittle(tittle);
}

void SelectElementMenu::Open(Action action) {
    Openned = true;
    MenuAnimation::OpenPopup(animationParam, std::move(action));
}

void SelectElementMenu::Close(Action action) {
    // Cancelled first, so that the timer cannot close the popup a second time or close a later
    // request.
    platform::Timing::Cancel(automaticClose_);
    automaticClose_ = {};
    Openned = false;
    MenuAnimation::ClosePopup(animationParam, std::move(action));
}

void SelectElementMenu::OnDestroy() {
    platform::Timing::Cancel(automaticClose_);
}
