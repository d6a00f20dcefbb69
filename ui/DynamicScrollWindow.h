#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/content/Assets.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/EngineHandle.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/ui/ScrollRect.h"
#include "ui/FlexibleButtonData.h"
#include "ui/PooledScrollRect.h"
#include "ui/ScrollProperty.h"
#include "ui/WindowParam.h"

class FlexibleLayoutButton;
namespace platform {
class Button;
class Canvas;
class RectTransform;
class Text;
}  // namespace platform

// The size limit of the vertical list popup.
enum class Limit { None = 0, Size = 1, ElementCount = 2 };
// Which components a one-shot vector override replaces.
enum class OverrideVector { Both = 0, Y = 1, X = 2 };

// The widgets of the vertical list popup. The back button's click is bound to OnClickBackButton.
class DynamicScrollUI : public platform::Behaviour {
public:
    platform::Handle<platform::Text> tittle_text;
    platform::Handle<platform::Button> backButton;
    ::ScrollProperty horizontalButtonProperty;
    platform::Handle<platform::RectTransform> backgroundRect;
    platform::Handle<platform::RectTransform> scrollRect;
    platform::Handle<platform::ScrollRect> scroll;
    // The root canvas, found on first use.
    platform::Handle<platform::Canvas> canvasRect;
    std::function<void()> OnClickBackButtonEvent;

    void SetTittle(const std::string& tittle);
    // Interactable and shown together.
    void EnableBackButton(bool value);
    // The click sound, then the back action.
    void OnClickBackButton();

    platform::RectTransform* TittleRect() const;
    platform::RectTransform* BackgroundRect() const { return backgroundRect.Get(); }
    platform::RectTransform* ScrollRect() const { return scrollRect.Get(); }
    platform::ScrollRect* Scroll() const { return scroll.Get(); }
    const ::ScrollProperty& HorizontalButtonProperty() const { return horizontalButtonProperty; }
    float CanvasHeight();
};

// The sizing of the vertical list popup: its body and scroll area, with one-shot overrides.
class ScrollWindowController : public platform::Behaviour {
public:
    platform::Handle<DynamicScrollUI> _ui;
    platform::Vector2 scrollOffset{};
    platform::Vector2 defaultOffset{};
    platform::Vector2 backgroundPadding{};
    platform::Vector2 defaultBackgroundPadding{};
    platform::Vector2 scrollPadding{};
    platform::Vector2 defaultPadding{};
    float backgroundWidth = 0;
    float backgroundHeight = 0;
    float baseScreenHeight = 339.4f;
    float defaultBackgroundHeight = 90;
    float defaultBackgroundWidth = 90;
    bool backgroundPaddingOverrided = false;
    bool offsetOverrided = false;
    bool scrollPaddingOverrided = false;

    // A negative width keeps the stored one; heights stay.
    void Configure(float width);
    // Along the scroll direction: the width when vertical, else the height.
    void Configure(float value, bool vertical);
    // The body and scroll area fitted to a content of that size along the scroll direction.
    void UpdateWindowRenderer(float contentSize);
    void ResetComponent() { UpdateWindowRenderer(0); }
    void CentralizeScroll();
    void CentralizeWindow(platform::Vector2 offset);
    void OverrideScrollPosition(platform::Vector2 offset);
    void OverrideBackgroundPadding(platform::Vector2 value, OverrideVector type);
    void OverrideScrollOffset(platform::Vector2 value, OverrideVector type);
    void OverrideScrollPadding(platform::Vector2 value, OverrideVector type);
    // Every override back to its default.
    void Clear();
    void SetHorizontal();
    void SetVertical();

    platform::ScrollRect* Scroll() const;
    platform::Vector2 ScrollPadding() const { return scrollPadding; }
    float CanvasHeight() const;
    platform::GameObject* BackgroundObject() const;
    platform::RectTransform* BackgroundRect() const;
    float BaseScreenHeight() const { return baseScreenHeight; }
    float DefaultHeight() const { return defaultBackgroundHeight; }
};

// The vertical list popup: a titled window with a back button, one scroll view hosting one
// recycled list at a time (chosen by its list class, made on first use), and a footer row. It is
// a single popup reached through Instance(); it opens and closes through the animator all popups
// share.
class DynamicScrollWindow : public platform::Behaviour {
public:
    static constexpr const char* kTemplateName = "Dynamic Scroll Window";
    using Action = std::function<void()>;
    using ButtonList = std::vector<std::shared_ptr<FlexibleButtonData>>;

    // The cache, read as is; Instance() fills it.
    static platform::EngineHandle<DynamicScrollWindow> instance;
    // The shared popup under the popup canvas, made there from its template when the scene has
    // none.
    static DynamicScrollWindow* Instance();

    platform::Handle<DynamicScrollUI> _ui;
    platform::TemplateRef horizontalButton{"Flexible Layout Button"};
    std::vector<platform::Handle<FlexibleLayoutButton>> horizontalButtonData;
    platform::Vector2 horizontalButtonPropertyOffset{};
    platform::Handle<ScrollWindowController> _window;
    float spaceBetweenElements = 2;
    std::vector<platform::Handle<BaseScrollRectElement>> templateData;
    std::vector<platform::Handle<platform::Behaviour>> componentData;
    // The list hosted now (a component of componentData), none before the first request.
    platform::Handle<platform::Behaviour> componentInterface;
    const std::type_info* type = nullptr;
    Limit limit = Limit::Size;
    float limitValue = 220;
    WindowParam animationParam;
    platform::Vector2 backgroundOffset{};
    Limit defaultLimit = Limit::Size;
    float defaultLimitValue = 220;
    bool overrideLimit = false;
    bool overridedLimit = false;
    bool Oppened = false;

    DynamicScrollUI* UI() const { return _ui.Get(); }
    ScrollWindowController* Window() const { return _window.Get(); }
    IPooledScrollRect<>* Hosted() const;

    // ---- typed operations: T the list class, Y its row class, U its item type ----

    // Shows `data` in a list of class T (the size limit step, then the list); false when no row
    // template of class Y exists.
    template <class T, class Y = typename T::RowType, class U = typename T::ItemType>
    bool RequestWindow(const std::vector<std::type_identity_t<U>>& data,
                       std::type_identity_t<std::function<void(const U&, int)>> Onclick,
                       bool resizeWindow) {
        if (overrideLimit) {
            overrideLimit = false;
            overridedLimit = true;
        } else if (overridedLimit) {
            overridedLimit = false;
            limit = defaultLimit;
            limitValue = defaultLimitValue;
        }
        Clear();
        return CreateList<T, Y, U>(data, std::move(Onclick), resizeWindow);
    }

    // The list again with other data, re-sized; the size limit stays.
    template <class T, class Y = typename T::RowType, class U = typename T::ItemType>
    bool UpdateWindow(const std::vector<std::type_identity_t<U>>& data,
                      std::type_identity_t<std::function<void(const U&, int)>> Onclick) {
        Clear();
        return CreateList<T, Y, U>(data, std::move(Onclick), true);
    }

    template <class T, class Y = typename T::RowType, class U = typename T::ItemType>
    void InsertElement(const std::type_identity_t<U>& data, bool forceBottom, bool resizeWindow) {
        T* list = Component<T>();
        if (!list) return;
        list->Insert(data, -1);
        if (resizeWindow)
            if (ScrollWindowController* window = Window())
                window->UpdateWindowRenderer(CalculeContentSize<T>());
        list->UpdateElements();
        if (forceBottom) list->OnForceBottom();
    }

    template <class T, class Y = typename T::RowType, class U = typename T::ItemType>
    void OverrideElement(const std::type_identity_t<U>& data, int index) {
        T* list = Component<T>();
        if (!list) return;
        list->Override(data, index);
        list->UpdateElements();
    }

    template <class T, class Y = typename T::RowType>
    Y* GetElement(int placement) {
        T* list = Component<T>();
        return list ? list->GetElement(placement) : nullptr;
    }
    template <class T, class Y = typename T::RowType>
    Y* GetTemplateElement(int placement) {
        return GetElement<T, Y>(placement);
    }

    // The content size along the scroll direction under the size limit; -1 without such a list.
    template <class T>
    float CalculeContentSize() {
        T* list = Component<T>();
        if (!list) return -1;
        return ContentSize(list->ElementDataCount(), list->ElementSize());
    }

    // The list component of exact class T, or none (logged).
    template <class T>
    T* Component() const {
        for (const auto& handle : componentData)
            if (platform::Behaviour* part = handle.Get(); part && typeid(*part) == typeid(T))
                return static_cast<T*>(part);
        platform::Log::Warning("Component not initialized!");
        return nullptr;
    }

    // A feature's row template (a row class of its own): an inactive copy made once from the
    // template under the popup's template holder, where its lists look for it. False when the
    // template does not exist or makes no row.
    bool RegisterTemplate(const char* templateName);

    // ---- the window ----

    void SetVertical();
    void SetHorizontal();
    void ExternalOpen(Action onEvent);
    // The hosted list stays until the next request clears it.
    void ExternalClose(Action onEvent);
    // The back button closes the popup, then runs `action`; without an action it is hidden.
    void ConfigureBackButton(Action action);
    // For the next typed RequestWindow only.
    void OverrideLimit(Limit type, float value);
    void OverrideOffset(platform::Vector2 offset) { backgroundOffset = offset; }
    void Request(float value, bool vertical);
    void RequestWindow(float width, bool centralize);
    // Centres on the background offset, which then goes back to zero.
    void Centralize();
    void FitWindow();
    void Clear();
    void ClearComponent();
    void ResetComponent();
    void ClearFlexibleButtonData();
    // Footer buttons keep their own width; the dialog theme gives the default sprite.
    void ConfigureFlexibleButton(const ButtonList& data);
    void ConfigureScrollButtonRect();

private:
    template <class T, class Y, class U>
    bool CreateList(const std::vector<U>& data,
                    std::type_identity_t<std::function<void(const U&, int)>> Onclick,
                    bool resizeWindow) {
        type = &typeid(T);
        T* list = nullptr;
        for (const auto& handle : componentData)
            if (platform::Behaviour* part = handle.Get(); part && typeid(*part) == typeid(T))
                list = static_cast<T*>(part);
        if (!list) {
            platform::ScrollRect* scroll = UI() ? UI()->Scroll() : nullptr;
            if (!scroll) {
                platform::Log::Error("the list popup has no scroll view");
                return false;
            }
            list = scroll->gameObject->template AddComponent<T>();
            componentData.emplace_back(list);
        }
        Y* rowTemplate = nullptr;
        for (const auto& handle : templateData)
            if (BaseScrollRectElement* entry = handle.Get(); entry && typeid(*entry) == typeid(Y))
                rowTemplate = static_cast<Y*>(entry);
        if (!rowTemplate) {
            platform::Log::Error("template null");
            return false;
        }
        componentInterface = list;
        list->Init(rowTemplate->ElementSize(), spaceBetweenElements, rowTemplate, data,
                   std::move(Onclick));
        list->Init();
        if (resizeWindow)
            if (ScrollWindowController* window = Window())
                window->UpdateWindowRenderer(
                    ContentSize(list->ElementDataCount(), list->ElementSize()));
        if (!data.empty()) list->UpdateElements();
        ConfigureScrollButtonRect();
        return true;
    }

    float ContentSize(int items, float elementSize);
    // The layout of the content for a scroll direction, once the other one has gone.
    void LayOut(bool vertical);
    FlexibleLayoutButton* FreeButton();
};
