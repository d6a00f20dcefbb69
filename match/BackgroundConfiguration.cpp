/*
 * Builds one layer object per background record and switches the whole set on or off in the
 * scheduler's late list. Configure fills the list and starts it; after that, `updating_` makes
 * repeated switches harmless, and `alreadyConfigured` lets the first spawn pass without a restart.
 */
#include "match/BackgroundConfiguration.h"

#include "fighters/ControllerUpdate.h"
#include "match/GameplayComponents.h"
#include "match/ParallaxBackground.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

// A scheduler assigned beforehand wins. Otherwise the arena's is taken on first use, and the
// search repeats until an arena exists.
ControllerUpdate* BackgroundConfiguration::Scheduler() {
    if (!scheduler)
        if (GameplayComponents* arena = GameplayComponents::instance.Get())
            scheduler = arena->Update;
    return scheduler.Get();
}

void BackgroundConfiguration::Configure(const ::Background& background,
                                        platform::Vector2 initialPosition) {
    background_ = background;
    const platform::Template* layerTemplate =
        platform::Resources::Load(ParallaxBackground::kTemplateName);
    if (!layerTemplate && !background.data.empty())
        platform::Log::Error("the background layer template is missing: the map has no background");
    for (const BackgroundData& data : background.data) {
        if (!layerTemplate) break;
        platform::GameObject* object = platform::GameObject::Instantiate(*layerTemplate);
        auto* layer = object->GetComponent<ParallaxBackground>();
        if (!layer) continue;
        layer->Configure(data);
        layer->Initialize();
        object->transform.SetPosition(data.instantiatePosition);
        if (background.setParent) {
            // With origin 5, spawn height 3 and a vertical multiplier of 0.5, the shift is (5 - 3)
            // * 0.5 = 1, so a layer authored at y 2 lands at local y 1.
            const float shift =
                (background.origin - initialPosition.y) * data.parallaxEffectMultiplier.y;
            object->transform.SetParent(transform, false);
            object->transform.SetLocalPosition(
                {data.instantiatePosition.x, data.instantiatePosition.y - shift, 0});
            layer->TakeCameraPosition();
        }
        backgrounds.emplace_back(layer);
    }
    // Tells the next ConfigureOnSpawn that the layers were just started.
    alreadyConfigured = true;
    // Comes after the loop because EnableUpdate registers the layers that are in the list at that
    // moment.
    EnableUpdate(true);
}

void BackgroundConfiguration::EnableUpdate(bool enable) {
    ControllerUpdate* update = Scheduler();
    // Without a scheduler the flag stays unchanged, so a later call can still take effect.
    if (!update || enable == updating_) return;
    updating_ = enable;
    for (auto it = backgrounds.rbegin(); it != backgrounds.rend(); ++it) {
        ParallaxBackground* layer = it->Get();
        if (!layer) continue;
        if (enable)
            update->InsertLateUpdate(layer);
        else
            update->RemoveLateUpdate(layer);
    }
}

void BackgroundConfiguration::ConfigureOnSpawn(platform::Vector2 /*spawnPosition*/) {
    if (alreadyConfigured) {
        alreadyConfigured = false;
        return;
    }
    EnableUpdate(true);
}
