#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"

namespace platform {
class ScrollRect;
}

// Keeps the scroll view on its object at the normalised position of another one (a header
// following its list), after every frame's updates.
class MirrorRect : public platform::Behaviour {
public:
    platform::Handle<platform::ScrollRect> Other;

    MirrorRect() : Behaviour(kLateUpdate) {}

protected:
    void LateUpdate() override;
};
