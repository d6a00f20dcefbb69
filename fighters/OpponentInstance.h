#pragma once

#include "fighters/BasePlayerInstance.h"

class OpponentController;

// The root of another player's copy.
class OpponentInstance : public BasePlayerInstance {
public:
    ::OpponentController* _controller = nullptr;

    void OverrideEnableAura(bool enable) override;
};
