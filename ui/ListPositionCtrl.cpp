/*
 * Turns drags, wheel turns and unit moves into a slide that is played out over frames. Input only
 * writes the shared slide state, the distance left and the frames left; Update then spends it step
 * by step and hands each step to MoveBoxes, which the derived carousel supplies. ComputePositions
 * has to succeed first, since unit moves and the flick test use the sizes it derives from the
 * canvas.
 */
#include "ui/ListPositionCtrl.h"

#include <cmath>

using platform::Vector2;
using platform::Vector3;

float BaseListPositionCtrl::ScaleFactor() const {
    platform::Canvas* canvas = _parentCanvas.Get();
    float scale = canvas ? canvas->ScaleFactor() : 1;
    // Pointer positions are divided by this, so zero or a negative scale becomes 1.
    return scale > 0 ? scale : 1;
}

bool BaseListPositionCtrl::ComputePositions(int boxes) {
    _parentCanvas = platform::Canvas::Of(gameObject);
    platform::Canvas* canvas = _parentCanvas.Get();
    platform::RectTransform* rect = canvas ? canvas->Rect() : nullptr;
    if (!rect) {
        platform::Log::Error("a carousel on '", gameObject->Name(), "' has no canvas above it");
        return false;
    }
    // A root canvas refreshes its rect before the size is read, as every position below derives
    // from it.
    if (canvas->IsRootCanvas()) canvas->UpdateRootRect();
    canvasMaxPos_L = rect->Size() * 0.5f;
    // Half a canvas of 100 with a gap factor of 2 gives a unit of 50. Five boxes then get bounds
    // of -150 and 150, one unit past the outermost boxes at -100 and 100.
    unitPos_L = canvasMaxPos_L / boxGapFactor;
    float half = static_cast<float>(boxes / 2);
    lowerBoundPos_L = unitPos_L * (-half - 1);
    upperBoundPos_L = unitPos_L * (half + 1);
    // An even count has no box in the middle, so the bounds come in by half a unit: four boxes sit
    // at 75, 25, -25 and -75, with bounds of -125 and 125.
    if (boxes % 2 == 0) {
        lowerBoundPos_L += unitPos_L * 0.5f;
        upperBoundPos_L -= unitPos_L * 0.5f;
    }
    dragInput_ = controlMode == ControlMode::Drag;
    scrollInput_ = controlMode == ControlMode::MouseWheel;
    for (size_t i = 0; i < controlButtons.size(); ++i) {
        platform::Button* button = controlButtons[i].Get();
        if (!button) continue;
        bool shown = controlMode == ControlMode::Button;
        if (button->gameObject->ActiveSelf() != shown) button->gameObject->SetActive(shown);
    }
    return true;
}

void BaseListPositionCtrl::SetUnitMove(int unit) {
    Vector3 move{unitPos_L.x * static_cast<float>(unit), unitPos_L.y * static_cast<float>(unit), 0};
    // A move requested during a slide adds to what is left: 20 remaining plus a unit of 50 makes
    // 70, so quick repeated clicks do not lose distance.
    if (_slidingFramesLeft > 0) move += _slidingDistanceLeft;
    _slidingDistanceLeft = move;
    _slidingFramesLeft = boxSlidingFrames;
}

void BaseListPositionCtrl::OnBeginDrag(const platform::PointerEventData& data) {
    if (IsDraggable && dragInput_) DragPhase(Phase::Began, data);
}
void BaseListPositionCtrl::OnDrag(const platform::PointerEventData& data) {
    if (IsDraggable && dragInput_) DragPhase(Phase::Moved, data);
}
void BaseListPositionCtrl::OnEndDrag(const platform::PointerEventData& data) {
    if (IsDraggable && dragInput_) DragPhase(Phase::Ended, data);
}
void BaseListPositionCtrl::OnScroll(const platform::PointerEventData& data) {
    if (IsDraggable && scrollInput_) ScrollDelta(data.scrollDelta);
}

void BaseListPositionCtrl::DragPhase(Phase phase, const platform::PointerEventData& data) {
    float scale = ScaleFactor();
    switch (phase) {
        case Phase::Began:
            _numOfInputFrames = 0;
            _startInputPos_L = Vector3(data.position / scale);
            // Starting a drag stops a slide that is still running.
            _slidingFramesLeft = 0;
            break;
        case Phase::Moved:
            ++_numOfInputFrames;
            _deltaInputPos_L = Vector3(data.delta / scale);
            _slidingDistanceLeft = _deltaInputPos_L;
            // With a single frame left, Update applies the whole delta at once and the boxes keep
            // up with the pointer.
            _slidingFramesLeft = 1;
            break;
        case Phase::Ended: {
            _endInputPos_L = Vector3(data.position / scale);
            Vector2 whole = (_endInputPos_L - _startInputPos_L).XY();
            // A flick is a drag of at most 14 move events that covers more than two thirds of the
            // half canvas, for example over 66.7 of 100.
            bool fast = _numOfInputFrames <= 14 &&
                        std::fabs(Along(whole)) > Along(canvasMaxPos_L) * 2.f / 3.f;
            // The slide after release goes on from the last move's delta, five times as far after
            // a flick.
            _slidingDistanceLeft = _deltaInputPos_L * (fast ? 5.f : 1.f);
            if (alignMiddle) {
                _needToAlignToCenter = true;
                // Aligning needs a second slide, so the first is kept short: with 35 frames, 17
                // after a flick and 8 otherwise.
                _slidingFramesLeft = boxSlidingFrames >> (fast ? 1 : 2);
            } else {
                _slidingFramesLeft = fast ? boxSlidingFrames * 2 : boxSlidingFrames;
            }
            break;
        }
    }
}

void BaseListPositionCtrl::ScrollDelta(Vector2 delta) {
    if (delta.y == 0) return;
    if (Vertical())
        SetUnitMove(delta.y > 0 ? +1 : -1);
    else
        SetUnitMove(delta.y > 0 ? -1 : +1);
}

Vector3 BaseListPositionCtrl::DistanceToCentre() const {
    int best = -1;
    float nearest = 0;
    for (int i = 0; i < BoxCount(); ++i) {
        // Hidden boxes are passed over, so a linear list settles on a box that has content. Boxes
        // at 40 and -10 give a distance of 10; with no active box the result is zero.
        if (!BoxActive(i)) continue;
        float d = std::fabs(Along(BoxPosition(i)));
        if (best < 0 || d < nearest) {
            best = i;
            nearest = d;
        }
    }
    if (best < 0) return {};
    float along = Along(BoxPosition(best));
    return Vertical() ? Vector3{0, -along, 0} : Vector3{-along, 0, 0};
}

void BaseListPositionCtrl::Update() {
    if (!initialized || _slidingFramesLeft <= 0) return;
    if (listType == ListType::Linear) {
        // The limit is half the box count, so with five boxes two hidden ones before the content
        // mean that the first item has reached the middle.
        bool atStart = numOfUpperDisabledBoxes >= _maxNumOfDisabledBoxes;
        bool atEnd = numOfLowerDisabledBoxes >= _maxNumOfDisabledBoxes;
        if (Vertical()) {
            // Pulling further past an end is replaced by the way back to the nearest shown box.
            if ((atStart && _slidingDistanceLeft.y < 0) || (atEnd && _slidingDistanceLeft.y > 0)) {
                _slidingDistanceLeft.y = DistanceToCentre().y;
                // A drag step has one frame only; the full count lets the return glide instead of
                // jump.
                if (_slidingFramesLeft == 1) _slidingFramesLeft = boxSlidingFrames;
            }
        } else if ((atStart && _slidingDistanceLeft.x > 0) ||
                   (atEnd && _slidingDistanceLeft.x < 0)) {
            _slidingDistanceLeft.x = DistanceToCentre().x;
        }
    }
    --_slidingFramesLeft;
    if (_slidingFramesLeft > 0) {
        // Each frame takes a share of the remainder, so the slide slows down: at 0.2, a distance
        // of 50 goes in steps of 10, 8, 6.4 and so on. The last frame takes all that is left.
        _slidingDistance = _slidingDistanceLeft * boxSlidingSpeedFactor;
    } else if (_needToAlignToCenter) {
        // Cleared here so that the centring slide ends normally and does not start another one.
        _needToAlignToCenter = false;
        // The distance is measured before the boxes move. The previous step is applied once more
        // below and then deducted, so the remainder still ends at the centre.
        _slidingDistanceLeft = DistanceToCentre();
        _slidingFramesLeft = boxSlidingFrames;
    } else {
        _slidingDistance = _slidingDistanceLeft;
    }
    MoveBoxes(_slidingDistance);
    _slidingDistanceLeft = _slidingDistanceLeft - _slidingDistance;
}
