#pragma once

// Room ui: the retained interface toolkit (canvases, layout, graphics, texts, controls, scroll
// views, tweens) and the person-like actions that drive it. It knows nothing of the network.

#include <string_view>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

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
    void LayoutAll();
    void Draw() override { LayoutAll(); }

    Handle<GameObject> pressed;

private:
    std::vector<Handle<Canvas>> canvases_;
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
};

}  // namespace platform
