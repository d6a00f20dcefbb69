#include "world/AnimatedArenaObject.h"

#include "platform/engine/GameObject.h"
#include "platform/render/Animator.h"
#include "techniques/EffectPooling.h"

void AnimatedArenaObject::OnTrigger() {
    if (!IsActiveAndEnabled()) return;
    if (animator) animator->SetTrigger("attack");
    StartWait(kEffectDelay, [this] {
        EffectPooling* pool = EffectPooling::instance();
        if (!pool) return;
        platform::Vector3 at = transform->Position();
        pool->RequestEffect(effectType, effectNumber,
                            {at.x + effectOffset.x, at.y + effectOffset.y}, 1, 0);
    });
}
