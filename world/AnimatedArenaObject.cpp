/*
 * Raises and lowers a hazard with timed animations and plays its strike on touch. EnableAnimation
 * starts a move and leaves its end to a wait held in `routine`; OnTrigger reacts only between the
 * end of a raise and the next lower.
 */
#include "world/AnimatedArenaObject.h"

#include "platform/physics/Collider2D.h"
#include "platform/render/Animator.h"
#include "techniques/EffectPooling.h"

void AnimatedArenaObject::EnableAnimation(bool up) {
    StopWait(routine);
    if (boxCollider) boxCollider->SetEnabled(true);
    if (animator) animator->SetEnabled(true);
    syncCollider = true;
    if (up) {
        if (animator) animator->SetTrigger("up");
        // The hazard strikes only after the full 0.52 seconds. If a lower comes at 0.3, this wait
        // is cancelled and `actived` never turns true.
        routine = StartWait(kMoveSeconds, [this] {
            actived = true;
            if (animator) animator->SetEnabled(false);
            syncCollider = false;
        });
    } else {
        // Cleared at once, so a touch during the descent does nothing, although the collider stays
        // on until the move ends.
        actived = false;
        if (animator) animator->SetTrigger("down");
        routine = StartWait(kMoveSeconds, [this] {
            if (animator) animator->SetEnabled(false);
            syncCollider = false;
            if (boxCollider) boxCollider->SetEnabled(false);
        });
    }
}

void AnimatedArenaObject::OnTrigger() {
    if (!actived) return;
    if (animator) {
        animator->SetEnabled(true);
        animator->SetTrigger("attack");
    }
    // This wait is not kept in `routine`, so EnableAnimation does not cancel the effect.
    StartWait(0.1, [this] {
        if (EffectPooling* pool = EffectPooling::instance())
            pool->RequestEffect(EffectType::Other, 8, effectPos, 1, 0);
    });
}
