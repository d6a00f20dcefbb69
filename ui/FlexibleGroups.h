#pragma once

#include <string>
#include <typeinfo>
#include <vector>

#include "platform/content/Assets.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "ui/BaseFlexibleElement.h"
#include "ui/FlexibleButtonSettings.h"
#include "ui/FlexibleElementSettings.h"
#include "ui/FlexibleText.h"
#include "ui/FlexibleToggle.h"
#include "ui/ScrollProperty.h"
#include "ui/TextSettings.h"
#include "ui/UITools.h"
#include "ui/UiEnums.h"

namespace platform {
class Button;
class Image;
class LayoutElement;
class Text;
}  // namespace platform

// One button of a button group. Its template binds the button's click to OnClick.
class FlexibleButton : public BaseFlexibleElement {
public:
    static constexpr const char* kTypeName = "FlexibleButton";

    platform::Handle<platform::Text> tittle_text;
    platform::Handle<platform::Image> background;
    platform::Handle<platform::Button> button_component;
    platform::Sprite defaultButtonIcon;
    // The sprite in use.
    platform::Sprite icon;
    platform::Handle<platform::LayoutElement> layoutElement;
    // The preferred height worked out for a vertical group.
    float Value = 0;
    std::function<void()> onClickEvent;
    GroupButtonRecord settings;
    ::TextSettings textSettings;

    // Sized to the sprite's proportions at the group's height (or to the record's fixed width);
    // without a sprite of known size it keeps the size it has.
    void Configure(const GroupButtonRecord& record);
    void ConfigureText(const ::TextSettings& style);
    void EnableButton(bool value);
    void OnClick();
    void Clear() override;
};

// A dialog element that lays out inner elements of class T, one per entry V of its request U, in
// its own scroll area; the inner elements stay in its pool when it is reset.
template <class T, class U, class V>
class BaseFlexibleHorizontalGroup : public BaseFlexibleElement, public IFlexibleElement<U> {
public:
    ::ScrollProperty scrollProperty;
    platform::Handle<platform::LayoutElement> layoutElement;
    // The inner element's template.
    platform::TemplateRef elementPrefab;
    std::vector<platform::Handle<T>> elementData;
    bool pivotOverrided = false;
    U groupSettings;

    const std::vector<platform::Handle<T>>& ElementData() const { return elementData; }

    virtual void CreateElement(const V& entry) = 0;

    // The scroll content's pivot for that alignment; undone by Reset.
    virtual void AlignmentContent(UIAligment align) {
        AlignmentPivot(align);
        pivotOverrided = true;
    }
    void AlignmentPivot(UIAligment align) {
        if (platform::RectTransform* content = Content())
            content->pivot = UITools::GetPosition(align);
    }

    // The first free inner element, else a new one.
    virtual T* GetElement() {
        for (auto& handle : elementData)
            if (T* element = handle.Get(); element && !element->Enabled()) return element;
        return CreateElement();
    }
    virtual T* CreateElement() {
        platform::RectTransform* content = Content();
        const platform::Template* source = platform::Resources::Load(elementPrefab.name);
        if (!content || !source) {
            platform::Log::Error(typeid(*this).name(), ": ",
                                 source ? "no scroll content" : "template null");
            return nullptr;
        }
        platform::GameObject* copy = platform::GameObject::Instantiate(*source, content->transform);
        T* element = copy->GetComponent<T>();
        if (!element) {
            platform::Log::Error("template '", source->Name(), "' has no ", T::kTypeName);
            platform::GameObject::Destroy(copy);
            return nullptr;
        }
        elementData.emplace_back(element);
        return element;
    }

    void Clear() override {
        for (auto& handle : elementData)
            if (T* element = handle.Get()) element->Reset();
    }
    void Reset() override {
        if (pivotOverrided) {
            AlignmentPivot(UIAligment::MiddleLeft);
            pivotOverrided = false;
        }
        BaseFlexibleElement::Reset();
    }

protected:
    platform::RectTransform* Content() const {
        platform::ScrollRect* scroll = scrollProperty.ScrollRect();
        return scroll ? scroll->content.Get() : nullptr;
    }
};

class FlexibleHorizontalGroup
    : public BaseFlexibleHorizontalGroup<FlexibleButton, FlexibleButtonGroupSettings,
                                         GroupButtonRecord> {
public:
    static constexpr const char* kTypeName = "FlexibleHorizontalGroup";

    void Configure(const FlexibleButtonGroupSettings& data) override;
    void CreateElement(const GroupButtonRecord& entry) override;
    using BaseFlexibleHorizontalGroup::CreateElement;
};

class FlexibleTextGroup
    : public BaseFlexibleHorizontalGroup<FlexibleText, FlexibleTextGroupSettings,
                                         FlexibleTextSettings> {
public:
    static constexpr const char* kTypeName = "FlexibleTextGroup";

    void Configure(const FlexibleTextGroupSettings& data) override;
    void CreateElement(const FlexibleTextSettings& entry) override;
    using BaseFlexibleHorizontalGroup::CreateElement;
};

// A column of toggles.
struct FlexibleToggleGroupSettings {
    std::vector<ToggleSettings> data;
    void Insert(const ToggleSettings& request) { data.push_back(request); }
};

class FlexibleToggleGroup
    : public BaseFlexibleHorizontalGroup<FlexibleToggle, FlexibleToggleGroupSettings,
                                         ToggleSettings> {
public:
    static constexpr const char* kTypeName = "FlexibleToggleGroup";

    void Configure(const FlexibleToggleGroupSettings& data) override;
    void CreateElement(const ToggleSettings& entry) override;
    using BaseFlexibleHorizontalGroup::CreateElement;
};
