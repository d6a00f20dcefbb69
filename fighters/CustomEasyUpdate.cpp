#include "fighters/CustomEasyUpdate.h"

#include <utility>

CustomEasyUpdate::CustomEasyUpdate(std::function<void()> onEvent_) : onEvent(std::move(onEvent_)) {}

void CustomEasyUpdate::EasyUpdate() {
    // Owners commonly drop this object, or clear its callback, from inside the callback; the slot
    // allows both.
    onEvent();
}
