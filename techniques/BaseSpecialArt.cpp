/*
 * Borrows sprite pieces for a shot through the technique effect manager and returns them when the
 * art is disposed. The handle passed to GiveBack is the record of what is still on loan.
 */
#include "techniques/BaseSpecialArt.h"

#include "appearance/OutfitComponent.h"
#include "platform/engine/Transform.h"
#include "techniques/TechniqueEffectManager.h"

platform::Handle<OutfitComponent> BaseSpecialArt::TakePiece(const BasePropertyConfiguration& config,
                                                            const std::vector<ColorObject>& colors,
                                                            platform::Transform* parent) {
    TechniqueEffectManager* effects = TechniqueEffectManager::instance();
    OutfitComponent* piece = effects ? effects->RequestEffect(config, colors) : nullptr;
    if (piece) piece->SetParent(parent);
    return piece;
}

void BaseSpecialArt::GiveBack(platform::Handle<OutfitComponent>& piece) {
    if (OutfitComponent* p = piece.Get()) {
        // Without the manager, the piece still goes back through the outfit pool directly.
        if (TechniqueEffectManager* effects = TechniqueEffectManager::instance())
            effects->Disable(p);
        else if (OutfitPooling* pool = OutfitPooling::Instance())
            pool->Disable(p);
    }
    // Cleared even when Get() finds no piece, so no stale handle remains.
    piece = {};
}

void BaseSpecialArt::Dispose() {
    GiveBack(RendererComponent);
}
