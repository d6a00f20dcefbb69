/*
 * Keeps the fighter's facing as one sign and mirrors sprites and offsets by it. `Flip` changes the
 * facing together with the animation root, while `FlipRendererObject` mirrors only the renderer
 * root. Positions are read from the animation root or the fighter's transform, but moves are
 * always applied to the fighter's transform.
 */
#include "fighters/ControllerTransform.h"

#include "appearance/CharacterOutfit.h"
#include "fighters/BasePlayerInstance.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Physics2D.h"

namespace {

// A peer sends the facing as a plain integer: keep its sign, refuse 0.
int Sign(int value) {
    return value > 0 ? 1 : value < 0 ? -1 : 0;
}

}  // namespace

platform::Transform* ControllerTransform::FighterTransform() const {
    // Without an instance the component's own transform stands for the fighter.
    return _instance ? _instance->transform : transform;
}

void ControllerTransform::Flip(int newDirection) {
    newDirection = Sign(newDirection);
    if (newDirection == 0 || newDirection == direction) return;
    if (animationObject) {
        platform::Vector3 scale = animationObject->LocalScale();
        // The x scale becomes exactly +1 or -1, whatever its size was; y is kept.
        animationObject->SetLocalScale({static_cast<float>(newDirection), scale.y, 0});
    }
    direction = newDirection;
    // `Reverse` is not told a direction, so the early return above matters: it limits the call to
    // real turns.
    if (_instance && _instance->CharacterOutfit()) _instance->CharacterOutfit()->Reverse();
}

void ControllerTransform::FlipRendererObject(int newDirection) {
    newDirection = Sign(newDirection);
    if (newDirection == 0 || !rendererObject) return;
    float y = animationObject ? animationObject->LocalScale().y : rendererObject->LocalScale().y;
    rendererObject->SetLocalScale({static_cast<float>(newDirection), y, 0});
}

platform::Vector3 ControllerTransform::Pos() const {
    return animationObject ? animationObject->Position() : FighterTransform()->Position();
}

int ControllerTransform::InstanceId() const {
    return animationObject ? animationObject->GetInstanceID() : 0;
}

platform::Vector3 ControllerTransform::GetCorrectPosition(platform::Vector2 offset) const {
    platform::Vector3 p = FighterTransform()->Position();
    // At (10, 0) with offset (2, 1), facing right gives (12, 1) and facing left gives (8, 1).
    return {p.x + offset.x * static_cast<float>(direction), p.y + offset.y, p.z};
}

void ControllerTransform::InstantlyMove(platform::Vector3 delta) {
    platform::Transform* probe = raycastTransform ? raycastTransform : FighterTransform();
    platform::Vector3 at = probe->Position();
    // Only the present surroundings of the probe are tested, not the place `delta` leads to.
    if (RaycastAtPosition2D({at.x, at.y + 0.7f}, 0.1f, layerMask)) return;
    FighterTransform()->Translate(delta);
}

bool ControllerTransform::RaycastAtPosition2D(platform::Vector2 point, float radius,
                                              uint32_t mask) const {
    return platform::Physics2D::OverlapCircle(point, radius, mask,
                                              FighterTransform()->gameObject) != nullptr;
}

void ControllerTransform::DisposeElements() {
    while (!disposeElements.empty()) {
        platform::Handle<platform::Behaviour> last = disposeElements.back();
        // The element leaves the list before its `Dispose` runs, so a `Dispose` that reaches this
        // list again does not meet it twice. A handle whose object is gone fails the cast and is
        // just dropped.
        disposeElements.pop_back();
        if (auto* element = dynamic_cast<IDisposeElement*>(last.Get())) element->Dispose();
    }
}
