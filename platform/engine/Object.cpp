#include "platform/engine/Object.h"

namespace platform {
namespace {
int gNextInstanceId = 1;
}

Object::Object() : lifetime_(std::make_shared<Lifetime>()), instanceId_(gNextInstanceId++) {}
Object::Object(std::shared_ptr<Lifetime> shared)
    : lifetime_(std::move(shared)), instanceId_(gNextInstanceId++) {}
Object::~Object() {
    lifetime_->alive = false;
}

}  // namespace platform
