#include "techniques/TechniqueMovement.h"

#include "fighters/ControllerUpdate.h"
#include "fighters/CustomEasyUpdate.h"
#include "match/GameplayComponents.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "techniques/TechniqueCastSettings.h"

namespace {

ControllerUpdate* ArenaScheduler() {
    GameplayComponents* arena = GameplayComponents::instance.Get();
    return arena ? arena->Update.Get() : nullptr;
}

}  // namespace

TechniqueMovement::TechniqueMovement() = default;

TechniqueMovement::~TechniqueMovement() {
    if (registered_ && UpdateEvent)
        if (ControllerUpdate* scheduler = ArenaScheduler())
            scheduler->RemoveUpdate(UpdateEvent.get());
}

void TechniqueMovement::OnCreate() {
    if (!UpdateEvent) UpdateEvent = std::make_unique<CustomEasyUpdate>([this] { Move(); });
}

void TechniqueMovement::Configure(platform::Vector2 direction,
                                  const TechniqueAttributes& attributes) {
    moveDirection = direction;
    moveSpeed = attributes.moveSpeed;
}

void TechniqueMovement::StartMovement() {
    if (registered_) return;
    OnCreate();
    ControllerUpdate* scheduler = ArenaScheduler();
    if (!scheduler) {
        platform::Log::Warning("no arena scheduler: the shot does not move");
        return;
    }
    scheduler->InsertUpdate(UpdateEvent.get());
    registered_ = true;
}

void TechniqueMovement::StopMovement() {
    if (!registered_) return;
    registered_ = false;
    if (ControllerUpdate* scheduler = ArenaScheduler()) scheduler->RemoveUpdate(UpdateEvent.get());
}

void TechniqueMovement::Move() {
    if (!objectTransform) return;
    platform::Vector2 step = moveDirection * (platform::Time::DeltaTime() * moveSpeed);
    objectTransform->Translate({step.x, step.y, 0});
}
