#pragma once

#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "ui/BaseFlexibleElement.h"

class FlexibleWindowUI;

enum class UIAligment : int;

namespace platform {
class RectTransform;
class Template;
}  // namespace platform
struct FlexibleWindowSettings;

// The frame of the dialog: its widgets, the theme, the pool of typed elements its content is built
// from, and the sizing steps the dialog combines.
class BaseFlexibleWindow : public platform::Behaviour {
public:
    platform::Handle<FlexibleWindowUI> _ui;
    // An offset of the body from its centred place, kept until the next close.
    platform::Vector2 backgroundOffset{};
    bool isBackgroundOffsetModified = false;
    // The element pool in creation order; every element is a child of the scroll area's content.
    std::vector<platform::Handle<BaseFlexibleElement>> IFlexibleData;

    // The dialog theme of the master configuration, read afresh on every use.
    const FlexibleWindowSettings& Settings() const { return CurrentSettings(); }
    static const FlexibleWindowSettings& CurrentSettings();

    void ConfigureTittle(const std::string& tittle);
    // Every element resets itself: hidden, emptied, still pooled.
    void ClearFlexibleData();

    // An element of exact class T, free in the pool or made from the theme's template for T,
    // configured with `param`. None (logged) when the theme has no usable template for T.
    template <class T, class U>
    T* RequestElement(const U& param) {
        T* element = GetElement<T>(GetPrefab<T>());
        if (element) element->Configure(param);
        return element;
    }
    // The same, passing the theme's template for Y as the inner template.
    template <class T, class U, class Y>
    T* RequestElement(const U& param) {
        T* element = GetElement<T>(GetPrefab<T>());
        if (element) element->Configure(param, GetTemplate<Y>());
        return element;
    }
    // The theme's template for exact class T, or none.
    template <class T>
    const platform::Template* GetPrefab() const {
        return FindPrefab(T::kTypeName);
    }
    template <class T>
    const platform::Template* GetTemplate() const {
        return FindPrefab(T::kTypeName);
    }
    // The first free pooled element of exact class T, moved to the end of the content; else a new
    // one made from `prefab`.
    template <class T>
    T* GetElement(const platform::Template* prefab) {
        for (auto& handle : IFlexibleData) {
            BaseFlexibleElement* element = handle.Get();
            if (!element || element->Enabled() || typeid(*element) != typeid(T)) continue;
            element->transform->SetSiblingIndex(static_cast<int>(IFlexibleData.size()) - 1);
            return static_cast<T*>(element);
        }
        return CreateObject<T>(prefab);
    }
    template <class T>
    T* CreateObject(const platform::Template* prefab) {
        BaseFlexibleElement* made = Instantiate(prefab, typeid(T), T::kTypeName);
        return static_cast<T*>(made);
    }

    void SetBackgroundOffset(platform::Vector2 offset);
    // The body's local position.
    void Position(platform::Vector2 targetPos);
    void Centralize();
    void CentralizeScroll();
    // The heights of the elements in use, each with the content's spacing.
    float CalculeHeight() const;
    void ConfigureWidth(float backgroundWidth, float contentOffset);
    void ConfigureBackgroundWidth(float width);
    void ConfigureScrollWidth(float offset);
    void ConfigureHeight(float backgroundHeight, float contentOffset);
    void ConfigureBackgroundHeight(float height);
    void ConfigureScrollHeight(float offset);
    void ForceRebuildScroll();
    float ScrollWidth() const;
    float ScrollHeight() const;
    void OverrideAnchor(UIAligment anchorPos);
    static platform::Vector2 UpperRight() { return {1, 1}; }
    static platform::Vector2 UpperLeft() { return {0, 1}; }

protected:
    explicit BaseFlexibleWindow(int callbacks = kNone) : Behaviour(callbacks) {}

    platform::RectTransform* Body() const;
    platform::RectTransform* ScrollArea() const;
    platform::RectTransform* Content() const;

private:
    const platform::Template* FindPrefab(std::string_view type) const;
    BaseFlexibleElement* Instantiate(const platform::Template* prefab, const std::type_info& type,
                                     const char* typeName);
};
