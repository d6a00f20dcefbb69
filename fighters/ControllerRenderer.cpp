#include "fighters/ControllerRenderer.h"

#include "fighters/BasePlayerInstance.h"
#include "fighters/ControllerTransform.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "techniques/EffectPooling.h"

void ControllerRenderer::RequestDefeatEmblem(int index) {
    if (index < 0) {
        platform::Log::Warning("defeat emblem ", index, " does not exist; none shown");
        return;
    }
    EffectPooling* pool = EffectPooling::instance();
    ::ControllerTransform* body = _instance ? _instance->ControllerTransform() : nullptr;
    if (!pool || !body) return;
    EffectConfiguration* effect = pool->RequestEffect(EffectType::Emblem, 0, body->Pos().XY(),
                                                      static_cast<float>(body->Direction()), index);
    if (!effect) return;
    effectComponent = effect;
    platform::Handle<ControllerRenderer> self(this);
    platform::Handle<EffectConfiguration> shown(effect);
    // The pool keeps this callback on the object for later uses, so it clears only while the
    // emblem it was set for is still the one shown.
    effect->OnDisableEvent = [self, shown] {
        if (self && self->effectComponent == shown) self->effectComponent.Reset();
    };
    effect->SetParent(body->transform);
}

void ControllerRenderer::Dispose() {
    if (EffectConfiguration* effect = effectComponent.Get()) {
        effectComponent.Reset();
        effect->Disable();
    }
}
