#pragma once

#include <functional>

#include "fighters/IEasyUpdate.h"
#include "platform/engine/CallbackSlot.h"
#include "platform/engine/Object.h"

// Puts any parameterless callback on a scheduler's per-frame list. It is an engine object so that
// a scheduler still holding it when its owner drops it lets it go instead of calling freed memory.
class CustomEasyUpdate final : public IEasyUpdate, public platform::Object {
public:
    platform::CallbackSlot<> onEvent;

    explicit CustomEasyUpdate(std::function<void()> onEvent);
    void EasyUpdate() override;
};
