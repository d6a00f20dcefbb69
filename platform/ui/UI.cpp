/*
 * Finds interface objects, keeps the list of canvases with their layout, and turns clicks, drags,
 * scrolls and typing into calls on handlers. An action on an object goes straight to the target
 * given, while one at a screen point first asks Raycast for the topmost graphic there. For pointer
 * events FindHandler then climbs from that object to the nearest behaviour that takes them. The
 * live pointer's state stays in UISystem between calls, so PointerDown has to come before
 * PointerMove and PointerUp have anything to act on. Refused actions log why and return false.
 */
#include "platform/ui/UI.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Screen.h"
#include "platform/input/PointerEvents.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

namespace platform {
namespace {

// The nearest handler of kind H on the object or an ancestor, among active and enabled parts.
template <class H>
H* FindHandler(GameObject* object, Behaviour** owner = nullptr) {
    // Behaviours on one object are tried in list order, so of two handlers of the same kind the
    // first gets the event. The climb lets a click on a label reach the control around it.
    for (Transform* t = object ? &object->transform : nullptr; t; t = t->Parent()) {
        for (const auto& b : t->gameObject->Behaviours()) {
            if (!b->IsActiveAndEnabled()) continue;
            if (auto* handler = dynamic_cast<H*>(b.get())) {
                if (owner) *owner = b.get();
                return handler;
            }
        }
    }
    return nullptr;
}

bool Refuse(const GameObject* target, const char* why) {
    Log::Debug("interface action refused on '", target ? target->Name() : std::string("none"),
               "': ", why);
    return false;
}

bool Reachable(GameObject* target) {
    if (!target || !target->IsAlive()) return Refuse(target, "no such object");
    if (!target->ActiveInHierarchy()) return Refuse(target, "hidden");
    return true;
}

// Only a Selectable can refuse; other handlers pass. The check is on the behaviour that would
// handle the event, while the target, perhaps just a label inside the control, is what the log
// names.
bool Usable(Behaviour* owner, GameObject* target) {
    if (auto* control = dynamic_cast<Selectable*>(owner); control && !control->IsInteractable())
        return Refuse(target, "not interactable");
    return true;
}

PointerEventData At(Vector2 position) {
    PointerEventData data;
    data.position = position;
    // Both positions start equal; later moves change only `position`, which keeps the distance
    // from the press measurable.
    data.pressPosition = position;
    return data;
}

// Parents come before their children and siblings follow child order, so later entries lie on top.
// A hidden object returns at once and takes its whole subtree with it.
void CollectGraphics(GameObject* object, std::vector<Graphic*>& out) {
    if (!object->IsAlive() || !object->ActiveInHierarchy()) return;
    for (const auto& b : object->Behaviours())
        if (auto* g = dynamic_cast<Graphic*>(b.get()); g && g->IsActiveAndEnabled())
            out.push_back(g);
    for (int i = 0; i < object->transform.ChildCount(); ++i) {
        GameObject* child = object->transform.GetChild(i)->gameObject;
        // A nested canvas draws with its root.
        CollectGraphics(child, out);
    }
}

// False when a scroll view or a mask above the object clips the point away, as drawing does.
bool InsideMasks(const GameObject* object, Vector2 point) {
    // Starts at the parent, so a mask does not clip a graphic on its own object.
    for (const Transform* t = object->transform.Parent(); t; t = t->Parent()) {
        for (const auto& b : t->gameObject->Behaviours()) {
            if (!b->IsActiveAndEnabled()) continue;
            RectTransform* clip = nullptr;
            if (auto* scroll = dynamic_cast<ScrollRect*>(b.get()))
                clip = scroll->ViewRect();
            else if (dynamic_cast<RectMask2D*>(b.get()))
                clip = t->gameObject->GetComponent<RectTransform>();
            if (clip && !clip->WorldRect().Contains(point)) return false;
        }
    }
    return true;
}

InputField* FieldOf(GameObject* target) {
    if (!target) return nullptr;
    // Looks below the target first and then above, so both a row holding the field and a part
    // inside the field will do.
    if (auto* field = target->GetComponentInChildren<InputField>()) return field;
    return target->GetComponentInParent<InputField>();
}

}  // namespace

// ---- system -------------------------------------------------------------------------------------

UISystem& UISystem::Get() {
    return *Engine::Require().GetOrAddSystem<UISystem>();
}

void UISystem::Register(Canvas* canvas) {
    // Handles of destroyed canvases are dropped here. A canvas already listed keeps its place,
    // which decides between equal sorting orders.
    std::erase_if(canvases_, [](const Handle<Canvas>& c) { return !c; });
    for (const auto& c : canvases_)
        if (c == canvas) return;
    canvases_.emplace_back(canvas);
}

std::vector<Canvas*> UISystem::Canvases() const {
    std::vector<Canvas*> out;
    CollectCanvases(out);
    return out;
}

void UISystem::CollectCanvases(std::vector<Canvas*>& out) const {
    out.clear();
    for (const auto& handle : canvases_) {
        Canvas* c = handle.Get();
        if (!c || !c->IsActiveAndEnabled() || !c->IsRootCanvas()) continue;
        // A stable insertion: few canvases, and the window draws with this every frame without
        // the temporary buffer a library stable sort takes.
        out.push_back(c);
        // Strictly greater keeps equals in registration order: with orders 0, 5, 0 the third
        // canvas moves ahead of the 5 and stops behind the first 0.
        for (size_t i = out.size() - 1; i > 0 && out[i - 1]->sortingOrder > c->sortingOrder; --i)
            std::swap(out[i - 1], out[i]);
    }
}

void UISystem::LayoutAll() {
    // The canvases' trees are laid out each on its own, in any order: no list is made. By index,
    // should a canvas register while another is laid out.
    for (size_t i = 0; i < canvases_.size(); ++i) {
        Canvas* canvas = canvases_[i].Get();
        if (!canvas || !canvas->IsActiveAndEnabled() || !canvas->IsRootCanvas()) continue;
        // Has to come before the record is read, or the comparison would be made with the previous
        // root rectangle.
        canvas->UpdateRootRect();
        RectTransform* rect = canvas->Rect();
        // True when the layout's inputs are the same as last recorded, in which case the pass is
        // skipped and not counted.
        if (canvas->layoutRecord_.Read(rect)) continue;
        LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
        ++layoutPasses_;
        // As the layout left it: the next frame compares with that.
        canvas->layoutRecord_.Read(rect);
    }
}

// ---- finding ------------------------------------------------------------------------------------

GameObject* UI::Find(std::string_view nameOrPath) {
    // For "Menu/Play" the first part is "Menu", and "Play" is looked up below it; without a slash
    // `first` is the whole name.
    size_t slash = nameOrPath.find('/');
    std::string_view first = nameOrPath.substr(0, slash);
    for (const auto& object : Engine::Require().Objects()) {
        if (!object->IsAlive() || object->Name() != first) continue;
        if (slash == std::string_view::npos) return object.get();
        // A failed path doesn't end the search, as another object with the same first name may
        // hold it.
        if (GameObject* found = Find(object.get(), nameOrPath.substr(slash + 1))) return found;
    }
    return nullptr;
}

GameObject* UI::Find(const GameObject* root, std::string_view path) {
    if (!root) return nullptr;
    Transform* found = root->transform.Find(path);
    return found && found->gameObject->IsAlive() ? found->gameObject : nullptr;
}

std::vector<Graphic*> UI::DrawOrder() {
    std::vector<Graphic*> out;
    for (Canvas* canvas : UISystem::Get().Canvases()) CollectGraphics(canvas->gameObject, out);
    return out;
}

GameObject* UI::Raycast(Vector2 screenPoint) {
    std::vector<Graphic*> order = DrawOrder();
    // Backwards through the draw order, so the graphic drawn last is tried first. One that isn't a
    // raycast target, or is clipped away at the point, lets the search go on to what lies beneath.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Graphic* g = *it;
        RectTransform* rect = g->Rect();
        if (g->raycastTarget && rect && rect->WorldRect().Contains(screenPoint) &&
            InsideMasks(g->gameObject, screenPoint))
            return g->gameObject;
    }
    return nullptr;
}

Vector2 UI::ScreenPoint(const GameObject* object) {
    if (!object) return {};
    if (auto* rect = object->GetComponent<RectTransform>()) return rect->WorldRect().Center();
    return object->transform.Position().XY();
}

// ---- acting -------------------------------------------------------------------------------------

bool UI::Click(GameObject* target) {
    // No raycast is made, so an object covered by another can still be clicked; ClickAt is the one
    // that honours what lies on top.
    if (!Reachable(target)) return false;
    Behaviour* owner = nullptr;
    auto* click = FindHandler<IPointerClickHandler>(target, &owner);
    auto* down = FindHandler<IPointerDownHandler>(target);
    if (!click && !down) return Refuse(target, "nothing there reacts to a click");
    if (!Usable(owner, target)) return false;
    PointerEventData data = At(ScreenPoint(target));
    if (down) down->OnPointerDown(data);
    if (auto* up = FindHandler<IPointerUpHandler>(target)) up->OnPointerUp(data);
    if (click) click->OnPointerClick(data);
    return true;
}

bool UI::ClickAt(Vector2 screenPoint) {
    GameObject* target = Raycast(screenPoint);
    if (!target) return Refuse(nullptr, "nothing at that point");
    Behaviour* owner = nullptr;
    auto* click = FindHandler<IPointerClickHandler>(target, &owner);
    if (!click) return Refuse(target, "nothing there reacts to a click");
    if (!Usable(owner, target)) return false;
    PointerEventData data = At(screenPoint);
    if (auto* down = FindHandler<IPointerDownHandler>(target)) down->OnPointerDown(data);
    if (auto* up = FindHandler<IPointerUpHandler>(target)) up->OnPointerUp(data);
    click->OnPointerClick(data);
    return true;
}

bool UI::Press(GameObject* target) {
    if (!Reachable(target)) return false;
    Behaviour* owner = nullptr;
    auto* down = FindHandler<IPointerDownHandler>(target, &owner);
    if (!down) return Refuse(target, "nothing there reacts to a press");
    if (!Usable(owner, target)) return false;
    // Stored before the handler runs, and as the target itself rather than the handler's object,
    // since Release compares it with its own argument.
    UISystem::Get().pressed = target;
    down->OnPointerDown(At(ScreenPoint(target)));
    return true;
}

bool UI::Release(GameObject* target) {
    UISystem& ui = UISystem::Get();
    GameObject* pressed = ui.pressed.Get();
    ui.pressed.Reset();
    if (!pressed) return Refuse(target, "nothing is pressed");
    PointerEventData data = At(target ? ScreenPoint(target) : ScreenPoint(pressed));
    if (auto* up = FindHandler<IPointerUpHandler>(pressed)) up->OnPointerUp(data);
    // Checked after the release handler, which may have hidden the object. The comparison is
    // exact: releasing on a child of the pressed object gives no click.
    if (target == pressed && target->ActiveInHierarchy()) {
        if (auto* click = FindHandler<IPointerClickHandler>(target)) click->OnPointerClick(data);
    }
    return true;
}

bool UI::Type(GameObject* target, std::string_view text) {
    if (!Reachable(target)) return false;
    InputField* field = FieldOf(target);
    if (!field || !field->gameObject->ActiveInHierarchy())
        return Refuse(target, "no text field there");
    if (!field->IsInteractable()) return Refuse(target, "not interactable");
    // The field gets a click before the text, as it would from a user, at its own point rather
    // than the target's.
    field->OnPointerClick(At(ScreenPoint(field->gameObject)));
    field->ProcessTyped(text);
    return true;
}

bool UI::Submit(GameObject* target) {
    if (!Reachable(target)) return false;
    InputField* field = FieldOf(target);
    if (!field || !field->IsInteractable()) return Refuse(target, "no usable text field there");
    field->Submit();
    return true;
}

bool UI::Deselect(GameObject* target) {
    InputField* field = FieldOf(target);
    if (!field || !field->IsFocused()) return Refuse(target, "no focused text field there");
    field->DeactivateInputField();
    return true;
}

bool UI::Drag(GameObject* target, Vector2 screenDelta, int steps) {
    if (!Reachable(target)) return false;
    auto* drag = FindHandler<IDragHandler>(target);
    if (!drag) return Refuse(target, "nothing there can be dragged");
    steps = std::max(1, steps);
    Vector2 start = ScreenPoint(target);
    PointerEventData data = At(start);
    if (auto* down = FindHandler<IPointerDownHandler>(target)) down->OnPointerDown(data);
    data.dragging = true;
    if (auto* begin = FindHandler<IBeginDragHandler>(target)) begin->OnBeginDrag(data);
    // A delta of (30, 0) in 3 steps makes three drag calls of (10, 0), at 10, 20 and 30 from the
    // start. Unlike the live pointer there is no threshold, so even a tiny drag begins.
    Vector2 step = screenDelta / static_cast<float>(steps);
    for (int i = 0; i < steps; ++i) {
        data.delta = step;
        data.position = data.position + step;
        drag->OnDrag(data);
    }
    // The end is reported while `dragging` is still true and the release after it is false, the
    // same order as in PointerUp.
    if (auto* end = FindHandler<IEndDragHandler>(target)) end->OnEndDrag(data);
    data.dragging = false;
    if (auto* up = FindHandler<IPointerUpHandler>(target)) up->OnPointerUp(data);
    return true;
}

bool UI::Scroll(GameObject* target, Vector2 delta) {
    if (!Reachable(target)) return false;
    auto* scroll = FindHandler<IScrollHandler>(target);
    if (!scroll) return Refuse(target, "nothing there scrolls");
    PointerEventData data = At(ScreenPoint(target));
    data.scrollDelta = delta;
    scroll->OnScroll(data);
    return true;
}

bool UI::SetSlider(GameObject* target, float value) {
    if (!Reachable(target)) return false;
    Slider* slider = target->GetComponent<Slider>();
    if (!slider) slider = target->GetComponentInParent<Slider>();
    if (!slider) return Refuse(target, "no slider there");
    if (!slider->IsInteractable()) return Refuse(target, "not interactable");
    RectTransform* rect = slider->GetComponent<RectTransform>();
    if (!rect) return Refuse(target, "the slider has no rectangle");
    Rect area = rect->WorldRect();
    float span = slider->maxValue - slider->minValue;
    // On a range of 0 to 10 a value of 2.5 gives t = 0.25, so a slider spanning x 100 to 300 is
    // pressed at 150. Values outside the range land on an edge, and an empty range on the left
    // one.
    float t = span == 0 ? 0 : Mathf::Clamp01((value - slider->minValue) / span);
    PointerEventData data = At({area.x + area.width * t, area.Center().y});
    slider->OnPointerDown(data);
    slider->OnPointerUp(data);
    return true;
}

// ---- the live pointer ---------------------------------------------------------------------------

bool UI::PointerDown(Vector2 screenPoint) {
    UISystem& ui = UISystem::Get();
    ui.pointer = At(screenPoint);
    ui.pointerHeld = true;
    ui.pointerDragging = false;
    // Cleared before the raycast, so a press that hits nothing can't leave an earlier target to be
    // dragged or released.
    ui.pressed.Reset();
    GameObject* target = Raycast(screenPoint);
    if (!target) return Refuse(nullptr, "nothing at that point");
    Behaviour* owner = nullptr;
    auto* down = FindHandler<IPointerDownHandler>(target, &owner);
    if (!down && !FindHandler<IPointerClickHandler>(target) && !FindHandler<IDragHandler>(target))
        return Refuse(target, "nothing there reacts to the pointer");
    ui.pressed = target;
    // A control that isn't interactable stays the pressed object without getting the press, so a
    // drag can still go to a view above it.
    if (down && Usable(owner, target)) down->OnPointerDown(ui.pointer);
    return true;
}

namespace {
// The live pointer moved to `screenPoint`.
PointerEventData& MovePointer(UISystem& ui, Vector2 screenPoint) {
    PointerEventData& data = ui.pointer;
    // Has to be computed before the position is overwritten. `pressPosition` stays as PointerDown
    // left it.
    data.delta = screenPoint - data.position;
    data.position = screenPoint;
    return data;
}
}  // namespace

bool UI::PointerMove(Vector2 screenPoint) {
    UISystem& ui = UISystem::Get();
    PointerEventData& data = MovePointer(ui, screenPoint);
    GameObject* pressed = ui.pressed.Get();
    if (!ui.pointerHeld || !pressed || !pressed->ActiveInHierarchy()) return false;
    Behaviour* owner = nullptr;
    auto* drag = FindHandler<IDragHandler>(pressed, &owner);
    if (!drag || !Usable(owner, pressed)) return false;
    if (!ui.pointerDragging) {
        // Measured from the press, not from the last move, so many small moves add up. Until then
        // a move counts as handled but raises no event, and a release can still become a click.
        if ((screenPoint - data.pressPosition).Magnitude() < kDragThreshold) return true;
        ui.pointerDragging = true;
        data.dragging = true;
        // The drag begins where the press was, so what is dragged follows the pointer exactly.
        if (auto* begin = FindHandler<IBeginDragHandler>(pressed)) {
            PointerEventData start = data;
            start.position = data.pressPosition;
            start.delta = {};
            begin->OnBeginDrag(start);
        }
        // Makes up for the moves held back: pressed at (10, 10) and crossing the threshold at (30,
        // 10), the begin reports (10, 10) with no delta and the first drag a delta of (20, 0).
        data.delta = screenPoint - data.pressPosition;
    }
    drag->OnDrag(data);
    return true;
}

bool UI::PointerUp(Vector2 screenPoint) {
    UISystem& ui = UISystem::Get();
    PointerEventData& data = MovePointer(ui, screenPoint);
    // Saved and then reset before any handler runs, so the state is ready for the next press
    // whichever way this returns.
    bool wasHeld = ui.pointerHeld;
    bool dragged = ui.pointerDragging;
    ui.pointerHeld = false;
    ui.pointerDragging = false;
    GameObject* pressed = ui.pressed.Get();
    ui.pressed.Reset();
    if (!wasHeld || !pressed) return Refuse(pressed, "nothing is pressed");
    if (dragged) {
        if (auto* end = FindHandler<IEndDragHandler>(pressed)) end->OnEndDrag(data);
        data.dragging = false;
    }
    if (auto* up = FindHandler<IPointerUpHandler>(pressed)) up->OnPointerUp(data);
    // A drag doesn't end in a click, and an object hidden by its release handler gets none either.
    if (dragged || !pressed->ActiveInHierarchy()) return true;
    Behaviour* owner = nullptr;
    auto* click = FindHandler<IPointerClickHandler>(pressed, &owner);
    GameObject* over = Raycast(screenPoint);
    // Compares handlers, not objects: pressing a button's label and releasing on its icon still
    // clicks, while releasing on another button does not.
    if (click && over && FindHandler<IPointerClickHandler>(over) == click && Usable(owner, pressed))
        click->OnPointerClick(data);
    return true;
}

bool UI::ScrollAt(Vector2 screenPoint, Vector2 delta) {
    GameObject* target = Raycast(screenPoint);
    if (!target) return Refuse(nullptr, "nothing at that point");
    auto* scroll = FindHandler<IScrollHandler>(target);
    // Only the topmost graphic counts: if it has no scroll handler on itself or above, a scroll
    // view lying beneath it is not tried.
    if (!scroll) return Refuse(target, "nothing there scrolls");
    PointerEventData data = At(screenPoint);
    data.scrollDelta = delta;
    scroll->OnScroll(data);
    return true;
}

}  // namespace platform
