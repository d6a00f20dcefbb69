#pragma once

// Room ui: the retained interface toolkit (canvases, layout, graphics, texts, controls, scroll
// views, tweens) and the person-like actions that drive it. It knows nothing of the network.

#include <string_view>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/input/PointerEvents.h"

namespace platform {

class Canvas;
class GameObject;
class Graphic;

// The interface of the running engine: its canvases, the screen size, and the pointer being
// pressed. At the end of every frame it sizes the root canvases to the screen and lays them out,
// so what a test reads after a tick is what would be drawn.
class UISystem : public System {
public:
    static UISystem& Get();

    void Register(Canvas* canvas);
    // Active canvases in drawing order (ascending sorting order, then registration order).
    std::vector<Canvas*> Canvases() const;
    // The same into `out` (cleared first), without allocating once `out` has grown.
    void CollectCanvases(std::vector<Canvas*>& out) const;
    // Lays out each root canvas in which something its layout reads has changed since its last
    // layout (a rectangle, a text, a part switched on or off, an object shown or hidden, the
    // screen): the others are laid out as they stand.
    void LayoutAll();
    void Draw() override { LayoutAll(); }
    // Canvases laid out so far (tests).
    long LayoutPasses() const { return layoutPasses_; }

    Handle<GameObject> pressed;
    // The pointer a mouse or finger moves (see UI::PointerDown).
    PointerEventData pointer;
    bool pointerHeld = false;
    bool pointerDragging = false;

private:
    std::vector<Handle<Canvas>> canvases_;
    long layoutPasses_ = 0;
};

// Finding interface objects and using them as a person would. The window backend turns mouse,
// touch and keys into these same calls, so tests drive exactly what a player drives. Each action
// reports false (and logs why at debug level) when a person could not do it: the object is
// hidden, nothing there handles it, or the control is not interactable.
class UI {
public:
    // The first object (in creation order) with that name, or reached by a path of names
    // separated by '/' whose first name is any object's; hidden objects included.
    static GameObject* Find(std::string_view nameOrPath);
    // A descendant of `root` by name or path.
    static GameObject* Find(const GameObject* root, std::string_view path);

    // Graphics in drawing order (the last one is on top).
    static std::vector<Graphic*> DrawOrder();
    // The topmost shown graphic that takes pointer events at a screen point, or none.
    static GameObject* Raycast(Vector2 screenPoint);
    // The centre of an object's rectangle in screen pixels.
    static Vector2 ScreenPoint(const GameObject* object);

    static bool Click(GameObject* target);
    static bool Click(std::string_view path) { return Click(Find(path)); }
    // Press and release at a screen point, on whatever is on top there.
    static bool ClickAt(Vector2 screenPoint);
    // Holds: the pointer goes down on the target and stays down until Release.
    static bool Press(GameObject* target);
    // Lets go of the pressed pointer over `target`; a release over what was pressed is a click.
    static bool Release(GameObject* target);
    // Focuses the text field on (or under) the target and types; '\n' confirms a one-line field.
    static bool Type(GameObject* target, std::string_view text);
    // Confirms the text field (ends editing).
    static bool Submit(GameObject* target);
    // Takes the focus away from the text field (ends editing).
    static bool Deselect(GameObject* target);
    // Presses, moves by `screenDelta` in `steps` equal movements, lets go.
    static bool Drag(GameObject* target, Vector2 screenDelta, int steps = 1);
    // The wheel over the target; y > 0 is away from the user.
    static bool Scroll(GameObject* target, Vector2 delta);
    // Presses a slider where `value` lies and lets go.
    static bool SetSlider(GameObject* target, float value);

    // The pointer as a mouse or a finger moves it, at screen points. Down presses whatever is on
    // top there; a move while down by more than kDragThreshold pixels starts a drag of the
    // pressed object (or the nearest draggable ancestor); up lets go, and a release over the
    // pressed object without a drag is a click.
    static constexpr float kDragThreshold = 5;
    static bool PointerDown(Vector2 screenPoint);
    static bool PointerMove(Vector2 screenPoint);
    static bool PointerUp(Vector2 screenPoint);
    // The wheel at a screen point, on whatever is on top there; y > 0 is away from the user.
    static bool ScrollAt(Vector2 screenPoint, Vector2 delta);
};

}  // namespace platform
