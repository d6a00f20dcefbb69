#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"

class BasePlayerInstance;
class EffectConfiguration;

// Shows the defeat emblem over the fighter.
class ControllerRenderer : public platform::Behaviour {
public:
    BasePlayerInstance* _instance = nullptr;
    // The emblem shown now, or none.
    platform::Handle<EffectConfiguration> effectComponent;

    // The emblem of renderer variant `index`, at the fighter's position and facing, following
    // the fighter. A negative index (the server counts from 1, so 0 arrives as -1) shows nothing.
    void RequestDefeatEmblem(int index);
    // Gives a shown emblem back to the pool.
    void Dispose();
};
