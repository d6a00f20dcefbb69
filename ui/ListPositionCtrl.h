#pragma once

#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/input/PointerEvents.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/RectTransform.h"

// What every carousel shares, whatever its content: its enumerations, its tuning, the positions
// it works out from its canvas and the slide state. Positions are canvas units.
class BaseListPositionCtrl : public platform::Behaviour,
                             public platform::IBeginDragHandler,
                             public platform::IDragHandler,
                             public platform::IEndDragHandler,
                             public platform::IScrollHandler {
public:
    enum class ListType { Circular = 0, Linear = 1 };
    enum class ControlMode { Drag = 0, Button = 1, MouseWheel = 2 };
    enum class Direction { Vertical = 0, Horizontal = 1 };
    enum class Phase { Began, Moved, Ended };
    // Raised with a content id; nothing raises it.
    using ListBoxClickEvent = platform::Event<int>;

    ListType listType = ListType::Circular;
    ControlMode controlMode = ControlMode::Drag;
    // A released drag ends with the nearest box centred.
    bool alignMiddle = false;
    Direction direction = Direction::Vertical;
    // The content the middle box shows at start.
    int centeredContentID = 0;
    // The object whose children are the boxes.
    platform::Handle<platform::GameObject> parent;
    ListBoxClickEvent onBoxClick;
    // Moved by the list in Button mode: the first moves one unit up, the second one unit down.
    std::vector<platform::Handle<platform::Button>> controlButtons;
    float boxGapFactor = 2;
    int boxSlidingFrames = 35;
    float boxSlidingSpeedFactor = 0.2f;
    float listCurvature = 0.3f;
    float positionAdjust = -0.7f;
    float centerBoxScaleRatio = 0.32f;
    platform::Handle<platform::Canvas> _parentCanvas;
    bool IsDraggable = true;
    platform::Vector2 canvasMaxPos_L{};
    platform::Vector2 unitPos_L{};
    platform::Vector2 lowerBoundPos_L{};
    platform::Vector2 upperBoundPos_L{};
    platform::Vector3 _startInputPos_L{};
    platform::Vector3 _endInputPos_L{};
    platform::Vector3 _deltaInputPos_L{};
    int _numOfInputFrames = 0;
    int _slidingFramesLeft = 0;
    // This frame's step and what is left of the slide.
    platform::Vector3 _slidingDistance{};
    platform::Vector3 _slidingDistanceLeft{};
    bool _needToAlignToCenter = false;
    // Hidden boxes beyond the start and beyond the end of a linear list's content.
    int numOfUpperDisabledBoxes = 0;
    int numOfLowerDisabledBoxes = 0;
    int _maxNumOfDisabledBoxes = 0;
    bool initialized = false;

    BaseListPositionCtrl() : Behaviour(kUpdate) {}

    void MoveOneUnitUp() { SetUnitMove(+1); }
    void MoveOneUnitDown() { SetUnitMove(-1); }
    void SetUnitMove(int unit);

    void OnBeginDrag(const platform::PointerEventData& data) override;
    void OnDrag(const platform::PointerEventData& data) override;
    void OnEndDrag(const platform::PointerEventData& data) override;
    void OnScroll(const platform::PointerEventData& data) override;

    virtual void OnSelect(int contentID) = 0;
    virtual void OnClick(int contentID) = 0;

    static platform::Vector3 DivideComponent(platform::Vector3 a, platform::Vector3 b) {
        return {a.x / b.x, a.y / b.y, a.z / b.z};
    }
    bool Vertical() const { return direction == Direction::Vertical; }
    float Along(platform::Vector2 v) const { return Vertical() ? v.y : v.x; }

protected:
    void Update() override;

    // The boxes as this base needs them: place, shown flag.
    virtual int BoxCount() const = 0;
    virtual platform::Vector2 BoxPosition(int index) const = 0;
    virtual bool BoxActive(int index) const = 0;
    virtual void MoveBoxes(platform::Vector3 delta) = 0;

    // Positions from the canvas; false (logged) without one.
    bool ComputePositions(int boxes);
    void DragPhase(Phase phase, const platform::PointerEventData& data);
    void ScrollDelta(platform::Vector2 delta);
    // Minus the place of the active box nearest the middle, along the list's direction.
    platform::Vector3 DistanceToCentre() const;
    float ScaleFactor() const;

    bool dragInput_ = false;
    bool scrollInput_ = false;
};

template <class T>
class ListPositionCtrl;

// One box of a carousel, drawing one content element of type T. Its template binds its button
// (when it has one) to the controller's OnClick through OnBoxClicked.
template <class T>
class ListBox : public platform::Behaviour {
public:
    int listBoxID = 0;
    platform::Handle<ListBox> lastListBox;
    platform::Handle<ListBox> nextListBox;
    platform::Handle<ListPositionCtrl<T>> _positionCtrl;
    std::vector<T> contentData;
    int _contentID = 0;
    platform::Vector2 _maxCurvePos{};
    platform::Vector2 _unitPos{};
    platform::Vector2 _lowerBoundPos{};
    platform::Vector2 _upperBoundPos{};
    platform::Vector2 _changeSideLowerBoundPos{};
    platform::Vector2 _changeSideUpperBoundPos{};
    float _cosValueAdjust = 0;
    platform::Vector3 _initialLocalScale{1, 1, 1};

    virtual void UpdateDisplayContent(const T& content) = 0;

    int GetContentID() const { return _contentID; }
    int GetCurrentContentID() const { return _contentID; }
    const T& GetContent(int index) const { return contentData.at(index); }
    void OnBoxClicked() {
        if (ListPositionCtrl<T>* ctrl = _positionCtrl.Get()) ctrl->OnClick(_contentID);
    }

    platform::Vector2 Position() const {
        auto* rect = GetComponent<platform::RectTransform>();
        return rect ? rect->LocalPosition() : transform->LocalPosition().XY();
    }
    void SetPosition(platform::Vector2 p) {
        if (auto* rect = GetComponent<platform::RectTransform>())
            rect->SetLocalPosition(p);
        else
            transform->SetLocalPosition({p.x, p.y, transform->LocalPosition().z});
    }

    // Placed, filled and, in a linear list, hidden beyond the content's ends.
    void Initialize(ListPositionCtrl<T>* ctrl, const std::vector<T>& data) {
        _positionCtrl = ctrl;
        contentData = data;
        _maxCurvePos = ctrl->canvasMaxPos_L * ctrl->listCurvature;
        _unitPos = ctrl->unitPos_L;
        _lowerBoundPos = ctrl->lowerBoundPos_L;
        _upperBoundPos = ctrl->upperBoundPos_L;
        _changeSideLowerBoundPos = _lowerBoundPos + _unitPos * 0.3f;
        _changeSideUpperBoundPos = _upperBoundPos - _unitPos * 0.3f;
        _cosValueAdjust = ctrl->positionAdjust;
        _initialLocalScale = transform->LocalScale();
        Place(ctrl->BoxCountOf());
        const int count = static_cast<int>(data.size());
        const int n = ctrl->BoxCountOf();
        _contentID = ctrl->centeredContentID + listBoxID - n / 2;
        bool shown = true;
        if (ctrl->listType == BaseListPositionCtrl::ListType::Linear) {
            if (_contentID < 0) {
                shown = false;
                ++ctrl->numOfUpperDisabledBoxes;
            } else if (_contentID >= count) {
                shown = false;
                ++ctrl->numOfLowerDisabledBoxes;
            }
        }
        gameObject->SetActive(shown);
        _contentID = Wrap(_contentID, count);
        UpdateDisplayContent(contentData[_contentID]);
    }

    // Moves along the list's direction, wraps at the ends, then follows the curve.
    void UpdatePosition(platform::Vector3 delta) {
        ListPositionCtrl<T>* ctrl = _positionCtrl.Get();
        if (!ctrl) return;
        platform::Vector2 p = Position();
        if (ctrl->Vertical())
            p.y += delta.y;
        else
            p.x += delta.x;
        SetPosition(p);
        CheckBoundary(*ctrl);
        UpdateCurve(*ctrl);
    }

    // Across the list: on the curve; the scale grows toward the middle.
    void UpdateCurve(const ListPositionCtrl<T>& ctrl) {
        constexpr float kHalfPi = 1.5707963f;
        platform::Vector2 p = Position();
        float along = ctrl.Vertical() ? p.y : p.x;
        float bound = ctrl.Vertical() ? _upperBoundPos.y : _upperBoundPos.x;
        if (ctrl.Vertical())
            p.x = _maxCurvePos.x * (_cosValueAdjust + std::cos(along / bound * kHalfPi));
        else
            p.y = _maxCurvePos.y * (_cosValueAdjust + std::cos(along / bound * kHalfPi));
        SetPosition(p);
        float t = bound == 0 ? 0 : platform::Mathf::Clamp01(1 - std::fabs(along) / bound);
        float k = 1 + ctrl.centerBoxScaleRatio * t;
        transform->SetLocalScale(
            {_initialLocalScale.x * k, _initialLocalScale.y * k, _initialLocalScale.z * k});
    }

private:
    static int Wrap(int id, int count) {
        while (id < 0) id += count;
        return id % count;
    }

    void Place(int n) {
        platform::Vector2 p = Position();
        float half = static_cast<float>(n / 2);
        float i = static_cast<float>(listBoxID);
        ListPositionCtrl<T>* ctrl = _positionCtrl.Get();
        if (ctrl->Vertical()) {
            p.y = _unitPos.y * (half - i) - (n % 2 == 0 ? _unitPos.y / 2 : 0);
        } else {
            p.x = _unitPos.x * (i - half) + (n % 2 == 0 ? _unitPos.x / 2 : 0);
        }
        SetPosition(p);
        UpdateCurve(*ctrl);
    }

    // Past a change-side bound the box goes to the other end with the content next to the box
    // now there.
    void CheckBoundary(ListPositionCtrl<T>& ctrl) {
        platform::Vector2 p = Position();
        const int count = static_cast<int>(contentData.size());
        if (count == 0) return;
        bool vertical = ctrl.Vertical();
        float along = vertical ? p.y : p.x;
        float lowerChange = vertical ? _changeSideLowerBoundPos.y : _changeSideLowerBoundPos.x;
        float upperChange = vertical ? _changeSideUpperBoundPos.y : _changeSideUpperBoundPos.x;
        float lower = vertical ? _lowerBoundPos.y : _lowerBoundPos.x;
        float upper = vertical ? _upperBoundPos.y : _upperBoundPos.x;
        float unit = vertical ? _unitPos.y : _unitPos.x;
        bool toStart;  // the box goes to the start end (top or left)
        if (along < lowerChange) {
            along = along - lower + (upper - unit);
            toStart = vertical;
        } else if (along > upperChange) {
            along = along - upper + (lower + unit);
            toStart = !vertical;
        } else {
            return;
        }
        (vertical ? p.y : p.x) = along;
        SetPosition(p);
        bool wrapped = false;
        if (toStart) {
            ListBox* next = nextListBox.Get();
            int id = (next ? next->_contentID : _contentID) - 1;
            wrapped = id < 0;
            _contentID = wrapped ? count - 1 : id;
        } else {
            ListBox* last = lastListBox.Get();
            int id = (last ? last->_contentID : _contentID) + 1;
            wrapped = id >= count;
            _contentID = wrapped ? 0 : id;
        }
        if (ctrl.listType == BaseListPositionCtrl::ListType::Linear) {
            ListBox* neighbour = toStart ? nextListBox.Get() : lastListBox.Get();
            bool neighbourHidden = neighbour && !neighbour->gameObject->ActiveSelf();
            bool wasHidden = !gameObject->ActiveSelf();
            int& here = toStart ? ctrl.numOfUpperDisabledBoxes : ctrl.numOfLowerDisabledBoxes;
            int& there = toStart ? ctrl.numOfLowerDisabledBoxes : ctrl.numOfUpperDisabledBoxes;
            if (wrapped || neighbourHidden) {
                if (wasHidden) --there;
                ++here;
                gameObject->SetActive(false);
            } else if (wasHidden) {
                gameObject->SetActive(true);
                --there;
            }
        }
        ctrl.OnSelect(ctrl.GetCenteredContentID());
        UpdateDisplayContent(contentData[_contentID]);
    }
};

// A carousel: a fixed number of boxes on a curved track that slide with a drag, two buttons or
// the wheel; boxes leaving one end come back at the other with the next content, so a few boxes
// page through a list of any length. The box nearest the middle is drawn largest.
template <class T>
class ListPositionCtrl : public BaseListPositionCtrl {
public:
    std::vector<platform::Handle<ListBox<T>>> listBoxes;
    std::vector<T> elementData;

    const std::vector<T>& ElementData() const { return elementData; }
    void Configure(std::vector<T> data) { elementData = std::move(data); }

    // Takes the boxes, works out the positions from the canvas and sets every box up. Without
    // content there is nothing to page through: the boxes are hidden.
    void Initialize() {
        listBoxes.clear();
        if (platform::GameObject* holder = parent.Get())
            for (int i = 0; i < holder->transform.ChildCount(); ++i)
                if (auto* box =
                        holder->transform.GetChild(i)->gameObject->GetComponent<ListBox<T>>())
                    listBoxes.emplace_back(box);
        const int n = BoxCountOf();
        if (elementData.empty()) {
            platform::Log::Warning("a carousel was given no content; its boxes are hidden");
            for (auto& box : listBoxes)
                if (box) box->gameObject->SetActive(false);
            return;
        }
        if (!ComputePositions(n)) return;
        for (int i = 0; i < n; ++i) {
            ListBox<T>* box = listBoxes[i].Get();
            box->listBoxID = i;
            box->lastListBox = listBoxes[(i + n - 1) % n];
            box->nextListBox = listBoxes[(i + 1) % n];
        }
        _maxNumOfDisabledBoxes = n / 2;
        SetUpBoxes();
        initialized = true;
    }

    // Every box placed and filled again from the content.
    void Reset() {
        if (elementData.empty()) {
            for (auto& box : listBoxes)
                if (box) box->gameObject->SetActive(false);
            initialized = false;
            return;
        }
        SetUpBoxes();
    }

    // The box nearest the middle along the list's direction (hidden boxes count; the earlier on
    // a tie).
    ListBox<T>* GetCenteredBox() const {
        ListBox<T>* best = nullptr;
        float nearest = 0;
        for (const auto& handle : listBoxes) {
            ListBox<T>* box = handle.Get();
            if (!box) continue;
            float d = std::fabs(Along(box->Position()));
            if (!best || d < nearest) {
                best = box;
                nearest = d;
            }
        }
        return best;
    }
    int GetCenteredContentID() const {
        ListBox<T>* box = GetCenteredBox();
        return box ? box->GetContentID() : 0;
    }
    int BoxCountOf() const { return static_cast<int>(listBoxes.size()); }

protected:
    int BoxCount() const override { return BoxCountOf(); }
    platform::Vector2 BoxPosition(int index) const override {
        ListBox<T>* box = listBoxes[index].Get();
        return box ? box->Position() : platform::Vector2{};
    }
    bool BoxActive(int index) const override {
        ListBox<T>* box = listBoxes[index].Get();
        return box && box->gameObject->ActiveSelf();
    }
    void MoveBoxes(platform::Vector3 delta) override {
        for (auto& handle : listBoxes)
            if (ListBox<T>* box = handle.Get()) box->UpdatePosition(delta);
    }

private:
    void SetUpBoxes() {
        numOfUpperDisabledBoxes = 0;
        numOfLowerDisabledBoxes = 0;
        for (auto& handle : listBoxes)
            if (ListBox<T>* box = handle.Get()) box->Initialize(this, elementData);
    }
};
