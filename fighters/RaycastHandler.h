#pragma once

#include <string>
#include <utility>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

// The melee probe's hit.
struct RaycastData {
    bool onHit = false;
    platform::Vector2 atPosition{};
    std::string hitTag;
    platform::Handle<platform::GameObject> hitObject;

    RaycastData() = default;
    RaycastData(bool onHit_, platform::Vector2 atPosition_, std::string hitTag_,
                platform::GameObject* hitObject_)
        : onHit(onHit_),
          atPosition(atPosition_),
          hitTag(std::move(hitTag_)),
          hitObject(hitObject_) {}

    bool OnHit() const { return onHit; }
    platform::Vector2 AtPosition() const { return atPosition; }
    const std::string& HitTag() const { return hitTag; }
    platform::GameObject* HitObject() const { return hitObject.Get(); }
};
