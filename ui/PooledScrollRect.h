#pragma once

#include <cmath>
#include <functional>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/content/Assets.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

// The base of every row of a recycled list.
class BaseScrollRectElement : public platform::Behaviour {
public:
    // The row belongs to a horizontal list.
    bool horizontal = false;
    // The template the row is made from; a list makes its rows from its row template's source.
    platform::TemplateRef source;

    // The minimum width (horizontal) or height of the row's layout element: the list's row size.
    float ElementSize() const;
};

// A row showing one item of type T.
template <class T>
class PooledScrollRectElement : public BaseScrollRectElement {
public:
    using ClickAction = std::function<void(const T&, int)>;

    // Shows item number `placement` of `allData`.
    virtual void Setup(int placement, const std::vector<T>& allData) = 0;
    // The list's click action for this row.
    virtual void SetupEvents(const ClickAction& onClickEvent) = 0;
    virtual void SetInteractable(bool value) = 0;
    // Called before the list destroys the row in its Clear.
    virtual void Clear() {}
};

enum class RepurposeMethod { TopGoesToBottom = 0, BottomGoesToTop = 1 };

// The interface a popup drives a hosted list through: untyped (IPooledScrollRect<>) and typed.
template <class T = void, class Y = void>
class IPooledScrollRect;

template <>
class IPooledScrollRect<void, void> {
public:
    virtual ~IPooledScrollRect() = default;
    virtual int ElementDataCount() const = 0;
    virtual float ElementSize() const = 0;
    virtual void Clear() = 0;
    virtual void UpdateElements() = 0;
    virtual void Init() = 0;
    virtual void Disable() = 0;
    virtual void ForceReset() = 0;
    virtual void OnForceBottom() = 0;
};

template <class T, class Y>
class IPooledScrollRect : public IPooledScrollRect<> {
public:
    using ClickAction = std::function<void(const T&, int)>;
    using IPooledScrollRect<>::Init;

    virtual void Init(float elementSize, float spaceBetweenElements, Y* rowTemplate,
                      const std::vector<T>& data, ClickAction onClick) = 0;
    virtual void Insert(const T& data, int index) = 0;
    virtual void Override(const T& data, int index) = 0;
    virtual Y* GetElement(int placement) = 0;
};

// The arithmetic of a layout pass, shared by every recycled list.
struct RecycledListLayout {
    // Rows that fit in the view: ceil(view / (space + (size + space))); every item when a row
    // takes no room.
    static int Visible(float viewSize, float elementSize, float spaceBetweenElements, int items);
    // Items above the first row for the position p (0 at the start, 1 at the end).
    static int Culled(float p, int items, int visible);
};

// A scroll view that keeps only the rows that can be seen plus one, moves them as the view
// scrolls and fills each from the item at its place. A spacer first in the content stands in for
// the rows scrolled past, the content's size for all rows. It lives on the scroll view's object;
// its rows are made from the row template's source under the scroll view's content.
template <class T, class Y>
class PooledScrollRect : public platform::Behaviour, public IPooledScrollRect<T, Y> {
    static_assert(std::is_base_of_v<PooledScrollRectElement<T>, Y>);

public:
    using ItemType = T;
    using RowType = Y;
    using ClickAction = typename IPooledScrollRect<T, Y>::ClickAction;
    using IPooledScrollRect<T, Y>::Init;

    float elementSize = 0;
    float spaceBetweenElements = 0;
    platform::Handle<Y> template_;
    std::vector<T> elementData;
    int _lastCulledAbove = -1;
    int VisibleElementCount = 0;
    ClickAction onClick;
    platform::Handle<platform::ScrollRect> _scrollRect;
    platform::Handle<platform::LayoutElement> _spacer;
    std::vector<platform::Handle<Y>> _activeElements;
    bool Initialized = false;
    platform::Handle<platform::GameObject> spacerObject;

    // ---- the interface ----

    // Subscribes to the scroll view and lays the list out once; a list without items is laid out
    // by later UpdateElements (from Insert) and follows the view from then on.
    void Init() override {
        if (Initialized) return;
        Initialized = true;
        if (!_scrollRect) _scrollRect = GetComponent<platform::ScrollRect>();
        if (!_spacer)
            SpawnSpacer();
        else
            platform::Log::Info("_spacer not null");
        platform::ScrollRect* scroll = _scrollRect.Get();
        if (!scroll) {
            platform::Log::Error("a recycled list on '", gameObject->Name(),
                                 "' has no scroll view");
            return;
        }
        if (!scroll->onValueChanged.Empty()) platform::Log::Error("Multiples events on scroll");
        platform::Handle<PooledScrollRect> self(this);
        listener_ = scroll->onValueChanged.Add([self](platform::Vector2 delta) {
            if (PooledScrollRect* list = self.Get()) list->ScrollMoved(delta);
        });
        if (elementData.empty()) return;
        ScrollMoved({});
    }

    void Disable() override {
        if (platform::ScrollRect* scroll = _scrollRect.Get(); scroll && listener_.Valid())
            scroll->onValueChanged.Remove(listener_);
        listener_ = {};
        Initialized = false;
    }

    // Destroys the rows and the spacer and forgets the items; the list starts again from the top.
    void Clear() override {
        for (auto& handle : _activeElements) {
            if (Y* row = handle.Get()) {
                row->Clear();
                platform::GameObject::Destroy(row->gameObject);
            }
        }
        if (platform::GameObject* spacer = spacerObject.Get())
            platform::GameObject::Destroy(spacer);
        spacerObject.Reset();
        _spacer.Reset();
        _activeElements.clear();
        elementData.clear();
        // A pass after this starts afresh: with the old value an empty list would be asked to
        // move a row it does not have.
        _lastCulledAbove = -1;
        if (platform::ScrollRect* scroll = _scrollRect.Get()) {
            scroll->StopMovement();
            if (platform::RectTransform* content = scroll->content.Get())
                content->anchoredPosition = {0, 0};
        }
    }

    void ForceReset() override {
        Clear();
        Disable();
        UpdateElements();
    }

    void UpdateElements() override { ScrollMoved({}); }

    void ForceRefresh() { Pass(true); }

    int ElementDataCount() const override { return static_cast<int>(elementData.size()); }
    float ElementSize() const override { return elementSize; }

    void Override(const T& data, int index) override {
        if (index < 0 || index >= static_cast<int>(elementData.size())) {
            platform::Log::Warning("a recycled list has no item ", index, " to replace");
            return;
        }
        elementData[index] = data;
        if (Y* row = GetElement(index)) row->Setup(index, elementData);
    }

    // The row showing `placement`, or none outside the visible window.
    Y* GetElement(int placement) override {
        int culled = _lastCulledAbove < 0 ? 0 : _lastCulledAbove;
        if (placement < culled || placement > culled + VisibleElementCount) return nullptr;
        int index = placement - culled;
        if (index >= static_cast<int>(_activeElements.size())) return nullptr;
        return _activeElements[index].Get();
    }

    // ---- further operations ----

    int ActiveElementCount() const { return static_cast<int>(_activeElements.size()); }
    const std::vector<platform::Handle<Y>>& ActiveElements() const { return _activeElements; }
    const std::vector<platform::Handle<Y>>& ActiveELements() const { return _activeElements; }
    const std::vector<T>& ElementData() const { return elementData; }
    float SpaceBetweenElements() const { return spaceBetweenElements; }

    void SetInteractable(bool value) {
        for (auto& handle : _activeElements)
            if (Y* row = handle.Get()) row->SetInteractable(value);
    }
    // Replaces the items themselves; no layout pass.
    void OverrideData(std::vector<T> data) { elementData = std::move(data); }

    // Stops the view and puts the content past its end; the view's clamp brings it to the bottom.
    void ForceBottom() {
        platform::ScrollRect* scroll = _scrollRect.Get();
        if (!scroll) return;
        scroll->StopMovement();
        platform::RectTransform* content = scroll->content.Get();
        if (!content) return;
        float n = static_cast<float>(elementData.size());
        float rows = static_cast<float>(_activeElements.size());
        content->anchoredPosition = {content->anchoredPosition.x,
                                     elementSize * n - elementSize * (rows - 2) +
                                         elementSize * (rows - 2) * spaceBetweenElements};
    }

    // ---- the layout pass ----

    void ScrollMoved(platform::Vector2 /*delta*/) { Pass(false); }

    void AdjustContentSize(float size) {
        platform::RectTransform* content = Content();
        if (!content) return;
        int spacing = static_cast<int>(spaceBetweenElements);
        float total = size + static_cast<float>(static_cast<int>(_activeElements.size()) * spacing);
        content->SetSizeWithCurrentAnchors(
            Vertical() ? platform::Axis::Vertical : platform::Axis::Horizontal, total);
    }

    void AdjustSpacer(float size) {
        platform::LayoutElement* spacer = _spacer.Get();
        if (!spacer) return;
        if (Vertical())
            spacer->minHeight = size;
        else
            spacer->minWidth = size;
    }

    // 0 at the start of the list (the top of a vertical one), 1 at its end.
    float GetScrollRectNormalizedPosition() const {
        platform::ScrollRect* scroll = _scrollRect.Get();
        if (!scroll) return 0;
        if (Vertical()) return platform::Mathf::Clamp01(1 - scroll->VerticalNormalizedPosition());
        return platform::Mathf::Clamp01(scroll->HorizontalNormalizedPosition());
    }

    void SpawnSpacer() {
        platform::RectTransform* content = Content();
        if (!content) return;
        platform::RectTransform* rect = platform::RectTransform::Create("Spacer", content);
        auto* spacer = rect->gameObject->AddComponent<platform::LayoutElement>();
        if (Vertical())
            spacer->minHeight = 100;
        else
            spacer->minWidth = 100;
        rect->transform->SetAsFirstSibling();
        spacerObject = rect->gameObject;
        _spacer = spacer;
    }

    // Every row again: `required` rows from item `culled`, none past the last item.
    void InitializeElements(int required, int culled) {
        for (auto& handle : _activeElements)
            if (Y* row = handle.Get()) platform::GameObject::Destroy(row->gameObject);
        _activeElements.clear();
        for (int j = 0; j < required && culled + j < static_cast<int>(elementData.size()); ++j) {
            Y* row = MakeRow();
            if (!row) return;
            row->Setup(culled + j, elementData);
            row->SetupEvents(onClick);
            _activeElements.emplace_back(row);
        }
    }

    // Moves one row from one end to the other and shows the item now at its place.
    void RepurposeElement(RepurposeMethod method, int culled) {
        const int rows = static_cast<int>(_activeElements.size());
        if (rows == 0) return;
        if (method == RepurposeMethod::BottomGoesToTop) {
            platform::Handle<Y> moved = _activeElements.back();
            for (int i = rows - 1; i > 0; --i) _activeElements[i] = _activeElements[i - 1];
            _activeElements[0] = moved;
            if (rows > 1)
                if (Y* row = moved.Get(); row && _activeElements[1])
                    row->transform->SetSiblingIndex(
                        _activeElements[1]->transform->GetSiblingIndex());
            if (Y* row = moved.Get()) row->Setup(culled, elementData);
        } else {
            platform::Handle<Y> moved = _activeElements.front();
            for (int i = 0; i + 1 < rows; ++i) _activeElements[i] = _activeElements[i + 1];
            _activeElements[rows - 1] = moved;
            if (rows > 1)
                if (Y* row = moved.Get(); row && _activeElements[rows - 2])
                    row->transform->SetSiblingIndex(
                        _activeElements[rows - 2]->transform->GetSiblingIndex() + 1);
            if (Y* row = moved.Get()) row->Setup(culled + rows - 1, elementData);
        }
    }

    // ---- the list's own operations ----

    // Stores the values and its own copy of the items.
    void Init(float elementSize_, float spaceBetweenElements_, Y* rowTemplate,
              const std::vector<T>& data, ClickAction onClick_) override {
        elementSize = elementSize_;
        spaceBetweenElements = spaceBetweenElements_;
        template_ = rowTemplate;
        elementData = data;
        onClick = std::move(onClick_);
    }

protected:
    // The stick-to-the-bottom form: notes whether the view was at its end, appends, lays out.
    void InsertAtBottom(const T& data) {
        onBottom_ = AtBottom();
        elementData.push_back(data);
        UpdateElements();
    }
    void ForceBottomWhenWasAtBottom() {
        if (!onBottom_) return;
        ForceBottom();
        UpdateElements();
    }
    bool AtBottom() const {
        platform::ScrollRect* scroll = _scrollRect.Get();
        return scroll && scroll->VerticalNormalizedPosition() <= 0.05f;
    }
    bool onBottom_ = false;

private:
    bool Vertical() const {
        platform::ScrollRect* scroll = _scrollRect.Get();
        return !scroll || scroll->vertical;
    }
    platform::RectTransform* Content() const {
        platform::ScrollRect* scroll = _scrollRect.Get();
        if (!scroll) scroll = GetComponent<platform::ScrollRect>();
        return scroll ? scroll->content.Get() : nullptr;
    }
    platform::RectTransform* ViewRect() const { return GetComponent<platform::RectTransform>(); }

    Y* MakeRow() {
        platform::RectTransform* content = Content();
        Y* model = template_.Get();
        const platform::Template* source =
            model ? platform::Resources::Load(model->source.name) : nullptr;
        if (!content || !source) {
            platform::Log::Error("a recycled list on '", gameObject->Name(),
                                 "' cannot make a row: ", content ? "template null" : "no content");
            return nullptr;
        }
        platform::GameObject* copy = platform::GameObject::Instantiate(*source, content->transform);
        for (const auto& part : copy->Behaviours())
            if (typeid(*part) == typeid(Y)) return static_cast<Y*>(part.get());
        platform::Log::Error("template '", source->Name(), "' makes no row of this list");
        platform::GameObject::Destroy(copy);
        return nullptr;
    }

    // A row moved by more than one place in one pass: every row shows its new item.
    void SetupAll(int culled) {
        for (int j = 0; j < static_cast<int>(_activeElements.size()); ++j)
            if (Y* row = _activeElements[j].Get()) row->Setup(culled + j, elementData);
    }

    void Pass(bool rebuild) {
        const int items = static_cast<int>(elementData.size());
        const int rows = static_cast<int>(_activeElements.size());
        AdjustContentSize(elementSize * static_cast<float>(items));
        platform::RectTransform* view = ViewRect();
        float viewSize = view ? (Vertical() ? view->Height() : view->Width()) : 0;
        int visible =
            RecycledListLayout::Visible(viewSize, elementSize, spaceBetweenElements, items);
        VisibleElementCount = visible;
        int culled = RecycledListLayout::Culled(GetScrollRectNormalizedPosition(), items, visible);
        AdjustSpacer(elementSize * static_cast<float>(culled));
        int required = std::min(visible + 1, items);
        if (rebuild) {
            InitializeElements(required, culled);
        } else if (required != rows || culled != _lastCulledAbove) {
            if (required == rows) {
                int moved = culled - _lastCulledAbove;
                if (moved == 1 || moved == -1)
                    RepurposeElement(culled <= _lastCulledAbove ? RepurposeMethod::BottomGoesToTop
                                                                : RepurposeMethod::TopGoesToBottom,
                                     culled);
                else
                    SetupAll(culled);
            } else {
                InitializeElements(required, culled);
            }
        }
        _lastCulledAbove = culled;
    }

    platform::EventToken listener_;
};
