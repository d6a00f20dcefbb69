/*
 * Builds the stand's figure from pooled pieces, places it and returns the pieces. Initialize
 * records each piece twice in the animation part: its object, for the return to the pool, and its
 * animator, for the triggers. Dispose undoes both.
 */
#include "fighters/StandController.h"

#include "appearance/OutfitComponent.h"
#include "fighters/StandAnimationController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "records/HyperSoulCharacter.h"

void StandController::Initialize(const HyperSoulCharacter& record) {
    property_ = &record;
    SimpleOutfitComponentPooling* pool = SimpleOutfitComponentPooling::Instance();
    if (!pool)
        platform::Log::Warning("stand: no pool of one-sprite pieces; the stand is not drawn");
    for (const auto& controller : record.animation) {
        SimpleOutfitComponent* piece = pool ? pool->Get() : nullptr;
        // Without a pool, or once it yields no piece, building stops and the stand keeps the
        // pieces it already has.
        if (!piece) break;
        piece->Configure(controller);
        piece->SetParent(transform);
        piece->SetPosition({0, 0});
        if (_animation) {
            _animation->AnimationComponents.emplace_back(piece->gameObject);
            _animation->Register(piece->animator);
        }
    }
    Initialized = true;
}

void StandController::SetParent(platform::Transform* target, platform::Vector2 offset) {
    transform->SetParent(target, false);
    // Set after the parent, since both values are relative to it; the unit scale leaves size and
    // mirroring to the parent.
    transform->SetLocalPosition(offset);
    transform->SetLocalScale({1, 1, 1});
}

void StandController::SetPos(platform::Vector2 position) {
    transform->SetLocalPosition(position);
}

void StandController::OnMelee(bool intro) {
    SetPos(intro ? kMeleeOffset : kRestOffset);
}

void StandController::SetAnimation(const std::string& name) {
    if (_animation) _animation->SetAnimation(name);
}

void StandController::Dispose() {
    if (!_animation) return;
    SimpleOutfitComponentPooling* pool = SimpleOutfitComponentPooling::Instance();
    for (const auto& object : _animation->AnimationComponents) {
        platform::GameObject* piece = object.Get();
        if (!piece) continue;
        auto* component = piece->GetComponent<SimpleOutfitComponent>();
        // Deregistered before the piece goes back: a pooled piece can be handed out again, and
        // would otherwise still receive this stand's triggers.
        if (component) _animation->Deregister(component->animator);
        if (pool && component) pool->Disable(component);
    }
    // Emptied after the loop, so that a second Dispose does not return the same pieces again.
    _animation->AnimationComponents.clear();
    Initialized = false;
}
