#include "platform/engine/Object.h"

namespace platform {
namespace {
int gNextInstanceId = 1;
uint64_t gLifetimesEnded = 0;
}  // namespace

Object::Object() : lifetime_(std::make_shared<Lifetime>()), instanceId_(gNextInstanceId++) {}
Object::Object(std::shared_ptr<Lifetime> shared)
    : lifetime_(std::move(shared)), instanceId_(gNextInstanceId++) {}
Object::~Object() {
    if (lifetime_->alive) ++gLifetimesEnded;
    lifetime_->alive = false;
}

void Object::MarkDestroyed() {
    if (lifetime_->alive) ++gLifetimesEnded;
    lifetime_->alive = false;
}

uint64_t Object::LifetimesEnded() {
    return gLifetimesEnded;
}

}  // namespace platform
