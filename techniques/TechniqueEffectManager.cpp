/*
 * Lends sprite pieces from OutfitPooling and passes them back. The RequestEffect overloads build
 * on one another: the first takes a piece and colours it, the second adds the scale, the third the
 * rotation. Each passes a null piece through, so callers must check the result, and they return
 * the piece with Disable when done.
 */
#include "techniques/TechniqueEffectManager.h"

#include "appearance/OutfitComponent.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "records/BasePropertyConfiguration.h"
#include "records/ColorObject.h"

platform::EngineHandle<TechniqueEffectManager> TechniqueEffectManager::cached_;

TechniqueEffectManager* TechniqueEffectManager::instance() {
    // A failed search leaves the cache empty, so the next call searches again and can find a
    // manager that appeared later.
    if (!cached_) cached_ = platform::GameObject::FindObjectOfType<TechniqueEffectManager>(true);
    return cached_.Get();
}

OutfitComponent* TechniqueEffectManager::RequestEffect(const BasePropertyConfiguration& config,
                                                       const std::vector<ColorObject>& entries) {
    OutfitPooling* pool = OutfitPooling::Instance();
    if (!pool) {
        platform::Log::Warning("technique effects: the scene has no sprite-piece pool");
        return nullptr;
    }
    // None when no piece template has that many sprites (the pool says so).
    OutfitComponent* piece = pool->Get(static_cast<int>(config.fragmentLayer.size()));
    if (piece) piece->ConfigureTechnique(config, entries);
    return piece;
}

OutfitComponent* TechniqueEffectManager::RequestEffect(const BasePropertyConfiguration& config,
                                                       const std::vector<ColorObject>& entries,
                                                       int direction) {
    OutfitComponent* piece = RequestEffect(config, entries);
    // A direction of -1 gives (-1, 1, 1), a mirrored piece; 0 would flatten it to nothing.
    if (piece) piece->SetScale({static_cast<float>(direction), 1, 1});
    return piece;
}

OutfitComponent* TechniqueEffectManager::RequestEffect(const BasePropertyConfiguration& config,
                                                       const std::vector<ColorObject>& entries,
                                                       int direction, platform::Vector3 rotation) {
    OutfitComponent* piece = RequestEffect(config, entries, direction);
    if (piece) piece->SetRotate(rotation);
    return piece;
}

void TechniqueEffectManager::Disable(OutfitComponent* component) {
    if (!component) return;
    // Without a pool the piece is left as it is.
    if (OutfitPooling* pool = OutfitPooling::Instance()) pool->Disable(component);
}
