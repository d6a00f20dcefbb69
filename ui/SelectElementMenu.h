#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/content/Assets.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/EngineHandle.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "records/CustomRectData.h"
#include "records/SelectElementSettings.h"
#include "ui/FlexibleElementSettings.h"
#include "ui/WindowParam.h"

namespace platform {
class Button;
class GridLayoutGroup;
class Image;
class RectTransform;
class Text;
}  // namespace platform

// What one cell of the item grid shows and does.
struct SelectElementData {
    int Amount = 0;
    std::string Tittle;
    platform::Sprite Icon;
    bool Consumable = false;
    // Every registered action, in order; none: the cell cannot be pressed.
    std::function<void()> OnSelect;
    // White: no override.
    platform::Color OverrideFrameColor = platform::Color::White();
    // Shown instead of the amount when not empty.
    std::string OverrideAmountText;
    std::optional<TextMeshSettings> AmountTextSettings;

    SelectElementData() = default;
    SelectElementData(int amount, std::string tittle, platform::Sprite icon, bool consumable)
        : Amount(amount),
          Tittle(std::move(tittle)),
          Icon(std::move(icon)),
          Consumable(consumable) {}

    void RegisterEvent(std::function<void()> action) {
        if (!action) return;
        if (!OnSelect) {
            OnSelect = std::move(action);
            return;
        }
        OnSelect = [first = std::move(OnSelect), then = std::move(action)] {
            first();
            then();
        };
    }
    // Pressing the cell calls `action` with `item`.
    template <class T>
    void RegisterEvent(T item, std::function<void(const T&)> action) {
        if (!action) return;
        RegisterEvent([item = std::move(item), action = std::move(action)] { action(item); });
    }
};

// The window's vertical position, its height and the scroll view's height.
struct WindowSettings {
    float windowPosY = 0;
    float windowY = 0;
    float scrollY = 0;
};

struct SelectElementWindowSettings {
    WindowSettings maxSettings;
    WindowSettings minSettings;

    SelectElementWindowSettings() = default;
    SelectElementWindowSettings(float minPosY, float minWindowY, float minScrollY, float maxPosY,
                                float maxWindowY, float maxScrollY)
        : maxSettings{maxPosY, maxWindowY, maxScrollY},
          minSettings{minPosY, minWindowY, minScrollY} {}
    SelectElementWindowSettings(WindowSettings min, WindowSettings max)
        : maxSettings(max), minSettings(min) {}
};

struct SelectElementGridSettings {
    platform::Vector2 cellSize{};
    int constraintCount = 5;

    SelectElementGridSettings() = default;
    SelectElementGridSettings(float cellWidth, float cellHeight, int columns)
        : cellSize{cellWidth, cellHeight}, constraintCount(columns) {}
    SelectElementGridSettings(platform::Vector2 cellSize_, int columns)
        : cellSize(cellSize_), constraintCount(columns) {}
};

struct SelectElementObjectSettings {
    platform::Vector2 imageSize{};

    SelectElementObjectSettings() = default;
    SelectElementObjectSettings(float width, float height) : imageSize{width, height} {}
    explicit SelectElementObjectSettings(platform::Vector2 size) : imageSize(size) {}
};

// One cell of the item grid. Its template binds the cell's button to OnClick.
class SelectElementObject : public platform::Behaviour {
public:
    static constexpr const char* kTemplateName = "Select Element Object";

    platform::Handle<platform::Image> background_image;
    platform::Handle<platform::Image> frame_image;
    platform::Handle<platform::Image> icon_image;
    platform::Handle<platform::Text> tittle_text;
    platform::Handle<platform::Text> amount_text;
    platform::Handle<platform::Button> button;
    // The cell is in use.
    bool Initialized = false;
    SelectElementData data;

    void Initialize(const platform::Sprite& background, const platform::Sprite& frame,
                    const platform::Font& font);
    void Configure(const SelectElementData& item, bool showTittle,
                   const std::optional<SelectElementObjectSettings>& settings);
    void Disable();
    void OnClick();
};

// The grid on the item-grid window: its pool of cells and the window's geometry.
class SelectElementGrid : public platform::Behaviour {
public:
    platform::Vector2 default_cellSize{80, 80};
    int default_constraintCount = 5;
    platform::Handle<platform::Button> backButton;
    platform::Handle<platform::GridLayoutGroup> group;
    platform::Handle<platform::RectTransform> groupContent;
    platform::TemplateRef template_{SelectElementObject::kTemplateName};
    platform::Handle<platform::RectTransform> windowRect;
    platform::Handle<platform::RectTransform> scrollRect;
    // Geometry for one row and for several.
    ::WindowSettings minSettings;
    ::WindowSettings maxSettings;
    float backgroundPadding = 40;
    float minWidth = 220;
    std::vector<platform::Handle<SelectElementObject>> poolComponents;
    std::function<void()> onInputBackButton;
    // One-shot overrides of the next request.
    std::optional<SelectElementWindowSettings> WindowSettings;
    std::optional<SelectElementGridSettings> GridSettings;
    std::optional<SelectElementObjectSettings> ElementObjectSettings;
    bool Initialized = false;
    bool ShowTittle = false;

    // Shows one cell per item and sizes the window to them.
    void Request(const std::vector<SelectElementData>& data);
    // Back to the default cells, then the back action.
    void InputBackButton();
    void EnableBackButton(bool value);
    void ConfigureCloseButton(std::function<void()> action) {
        onInputBackButton = std::move(action);
    }
    static const SelectElementSettings& Settings();

private:
    SelectElementObject* FreeCell();
};

// The item-grid window's title, background and close button.
class SelectElementUI : public platform::Behaviour {
public:
    platform::Handle<platform::Image> tittleRect;
    platform::Handle<platform::Text> tittle_Text;
    platform::Handle<platform::Image> background;
    platform::Handle<platform::Button> closeButton;

    void Initialize(const SelectElementSettings& settings);
    void UpdateTittle(const std::string& tittle);
    static void ConfigureRect(platform::RectTransform* rect, const CustomRectData& data);
};

// The item-grid popup: a titled grid of icon cells that calls back when a cell is pressed. A
// single popup reached through Instance(); its window is made on the first request and kept.
class SelectElementMenu : public platform::Behaviour {
public:
    static constexpr const char* kTemplateName = "Select Element Menu";
    using Action = std::function<void()>;

    static platform::EngineHandle<SelectElementMenu> instance;
    static SelectElementMenu* Instance();

    // The window's template.
    platform::TemplateRef windowTemplate{"Select Element Window"};
    bool Openned = false;
    // The next request closes itself after a second and shows no back button.
    bool AutomaticClose = false;
    platform::Handle<SelectElementGrid> gridInstance;
    WindowParam animationParam;
    platform::Handle<SelectElementUI> _ui;
    bool initialized = false;

    SelectElementGrid* Grid() const { return gridInstance.Get(); }

    // Prepares and opens the popup; fill the grid in `onOpenWindow`.
    void RequestWindow(Action onCloseEvent, Action onOpenWindow);
    void ConfigureTittle(const std::string& tittle);
    void Open(Action action);
    // Also cancels a pending automatic close.
    void Close(Action action);
    void CreateGrid();

protected:
    void OnDestroy() override;

private:
    platform::WaitHandle automaticClose_;
};

// A selection screen over a list of T shown in the item-grid popup.
template <class T>
class BaseSelectElement : public platform::Behaviour {
public:
    std::function<void(const T&)> onSelectEvent;
    std::function<void()> onRemoveEvent;
    std::string tittle;
    bool showTittle = false;
    std::optional<SelectElementObjectSettings> objectSettings;
    std::optional<SelectElementGridSettings> gridSettings;
    std::optional<SelectElementWindowSettings> settings;

    // Keeps the callback, opens the popup and fills it with the cells of CreateInventory.
    virtual void Open(const std::vector<T>& data, std::function<void(const T&)> onSelect) {
        onSelectEvent = std::move(onSelect);
        SelectElementMenu* menu = SelectElementMenu::Instance();
        if (!menu) return;
        platform::Handle<BaseSelectElement> self(this);
        menu->RequestWindow(nullptr, [self, data] {
            BaseSelectElement* screen = self.Get();
            SelectElementMenu* popup = SelectElementMenu::Instance();
            SelectElementGrid* grid = popup ? popup->Grid() : nullptr;
            if (!screen || !grid) return;
            if (!screen->tittle.empty()) popup->ConfigureTittle(screen->tittle);
            grid->ShowTittle = screen->showTittle;
            grid->ElementObjectSettings = screen->objectSettings;
            grid->WindowSettings = screen->settings;
            grid->GridSettings = screen->gridSettings;
            grid->Request(screen->CreateInventory(data));
        });
    }
    virtual void OnSelectElement(const T& data) = 0;
    virtual std::vector<SelectElementData> CreateInventory(const std::vector<T>& data) = 0;

    void SetTittle(std::string value) { tittle = std::move(value); }
    void ShowTittle(bool value) { showTittle = value; }
    void OverrideSettings(const SelectElementObjectSettings& value) { objectSettings = value; }
    void OverrideSettings(const SelectElementGridSettings& value) { gridSettings = value; }
    void OverrideSettings(const SelectElementWindowSettings& value) { settings = value; }
};
