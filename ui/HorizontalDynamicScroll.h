#pragma once

#include <functional>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/EngineHandle.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "ui/PooledScrollRect.h"
#include "ui/VerticalButton.h"
#include "ui/WindowParam.h"

// The widgets of the horizontal list popup. The back button's click is bound to
// OnClickBackButton.
class HorizontalDynamicScrollUI : public platform::Behaviour {
public:
    // The object with the horizontal scroll view; list components are added to it.
    platform::Handle<platform::GameObject> scrollHorizontal;
    std::function<void()> OnBackButtonEvent;

    platform::GameObject* ScrollHorizontal() const { return scrollHorizontal.Get(); }
    // The click sound, then the back action.
    void OnClickBackButton();
};

// The horizontal list popup: a column of tabs beside one horizontal recycled list showing the
// chosen tab's items. A single popup reached through Instance(), opened and closed through the
// animator all popups share.
class HorizontalDynamicScroll : public platform::Behaviour {
public:
    static constexpr const char* kTemplateName = "Horizontal Dynamic Scroll";
    using Action = std::function<void()>;

    static platform::EngineHandle<HorizontalDynamicScroll> instance;
    static HorizontalDynamicScroll* Instance();

    platform::Handle<HorizontalDynamicScrollUI> _ui;
    WindowParam animationParam;
    float spaceBetweenElements = 2;
    std::vector<platform::Handle<BaseScrollRectElement>> templateData;
    std::vector<platform::Handle<platform::Behaviour>> componentData;
    platform::Handle<platform::Behaviour> componentInterface;
    const std::type_info* type = nullptr;
    bool Oppened = false;
    platform::Handle<VerticalButtonHandler> _verticalHandler;
    platform::Handle<VerticalButton> verticalTemplate;

    VerticalButtonHandler* VerticalHandler() const { return _verticalHandler.Get(); }
    IPooledScrollRect<>* Hosted() const;

    void ExternalOpen(Action onEvent);
    void ExternalClose(Action onEvent);
    // The back button closes the popup and then runs the action; it is never hidden.
    void ConfigureBackButton(Action onBackButtonEvent);
    // The tabs, spaced 20 apart. Each tab's own item carries its action.
    void RequestVertical(const std::vector<ButtonData>& data,
                         std::function<void(const ButtonData&, int)> onClick);

    // The chosen tab's items in a list of class T (rows Y, items U). The popup keeps its size.
    template <class T, class Y = typename T::RowType, class U = typename T::ItemType>
    void RequestWindow(const std::vector<std::type_identity_t<U>>& data,
                       std::type_identity_t<std::function<void(const U&, int)>> OnClick) {
        if (IPooledScrollRect<>* hosted = Hosted()) {
            hosted->Clear();
            hosted->Disable();
        }
        type = &typeid(T);
        T* list = GetData<T>();
        if (!list) {
            HorizontalDynamicScrollUI* ui = _ui.Get();
            platform::GameObject* holder = ui ? ui->ScrollHorizontal() : nullptr;
            if (!holder) {
                platform::Log::Error("the tab popup has no list area");
                return;
            }
            list = holder->template AddComponent<T>();
            componentData.emplace_back(list);
        }
        Y* rowTemplate = GetElementPrefab<Y>();
        if (!rowTemplate) {
            platform::Log::Error("template null");
            return;
        }
        componentInterface = list;
        list->Init(rowTemplate->ElementSize(), spaceBetweenElements, rowTemplate, data,
                   std::move(OnClick));
        list->Init();
        list->UpdateElements();
    }

    template <class T, class Y = typename T::RowType, class U = typename T::ItemType>
    void OverrideElement(const std::type_identity_t<U>& data, int index) {
        T* list = GetData<T>();
        if (!list) {
            platform::Log::Warning("Component not initialized!");
            return;
        }
        list->Override(data, index);
        list->UpdateElements();
    }

    template <class T>
    T* GetData() const {
        for (const auto& handle : componentData)
            if (platform::Behaviour* part = handle.Get(); part && typeid(*part) == typeid(T))
                return static_cast<T*>(part);
        return nullptr;
    }
    template <class Y>
    Y* GetElementPrefab() const {
        for (const auto& handle : templateData)
            if (BaseScrollRectElement* entry = handle.Get(); entry && typeid(*entry) == typeid(Y))
                return static_cast<Y*>(entry);
        return nullptr;
    }
};
