#include "fighters/CustomEasyUpdate.h"

#include <memory>
#include <utility>

CustomEasyUpdate::CustomEasyUpdate(std::function<void()> onEvent_) : onEvent(std::move(onEvent_)) {}

void CustomEasyUpdate::EasyUpdate() {
    if (!onEvent) return;
    // Owners commonly drop this object from inside its own callback; run a moved-out copy and put
    // it back only if the object is still there and nobody replaced it.
    std::shared_ptr<platform::Lifetime> lifetime = LifetimeToken();
    auto running = std::move(onEvent);
    onEvent = nullptr;
    running();
    if (lifetime->alive && !onEvent) onEvent = std::move(running);
}
