#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"

class DynamicBar;
class FacesetHandler;

// The opponent's panel of a ranked match: its health bar with the delayed damage bar, and its
// face portrait.
class OpponentHUD : public platform::Behaviour {
public:
    platform::Handle<DynamicBar> healthComponent;
    platform::Handle<::FacesetHandler> facesetHandler;
    ::FacesetHandler* FacesetHandler() const { return facesetHandler.Get(); }

    // Full health.
    void ResetComponent();
    // A lower value sinks the bar after its delay; a higher one fills it at once.
    void OnChangeHealth(float value);
};
