#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/content/Assets.h"
#include "platform/engine/Math.h"
#include "platform/engine/Random.h"
#include "records/BasePropertyConfiguration.h"
#include "records/ColliderProperties.h"
#include "records/EffectProperty.h"
#include "records/EffectPropertyConfiguration.h"
#include "records/OutfitEnums.h"
#include "records/TechniqueEnums.h"

// One cast animation of a step.
struct TechniqueAnimation {
    // The cast effect sprite shown with the animation; none shows none.
    std::shared_ptr<BasePropertyConfiguration> config;
    // Palette indices sent instead of the launch's colours, when not empty.
    std::vector<int> overrideFXColor;
    // The animation name played by the fighter, a copy and a helper figure.
    std::string Hash;
    // Seconds the animation lasts in the chains and waits.
    float Time = 0;
    // Authored, not read.
    std::shared_ptr<EffectProperty> Effect;
    bool EnableAura = false;

    const BasePropertyConfiguration* Config() const { return config.get(); }
    const std::vector<int>& OverrideFXColor() const { return overrideFXColor; }

    template <class V>
    void Fields(V& v) {
        v("config", config);
        v("overrideFXColor", overrideFXColor);
        v("Hash", Hash);
        v("Time", Time);
        v("Effect", Effect);
        v("EnableAura", EnableAura);
    }
};

struct BlastMaterialSettings {
    platform::Material material;
    // Which palette colour of the shot tints this material.
    ItemLayer rendererLayer = ItemLayer::Layer1;

    const platform::Material& Material() const { return material; }
    ItemLayer RendererLayer() const { return rendererLayer; }

    template <class V>
    void Fields(V& v) {
        v("material", material);
        v("rendererLayer", rendererLayer);
    }
};

// Art of a beam's head and line.
struct RendererBlastSettings {
    BasePropertyConfiguration configuration;
    std::vector<BlastMaterialSettings> material;

    const BasePropertyConfiguration& Configuration() const { return configuration; }
    const std::vector<BlastMaterialSettings>& Material() const { return material; }

    template <class V>
    void Fields(V& v) {
        v("configuration", configuration);
        v("material", material);
    }
};

struct TechniqueArtProperty {
    // Sprite art of a ball shot, or of a beam's origin.
    BasePropertyConfiguration configuration;
    RendererBlastSettings blastRenderer;

    const BasePropertyConfiguration& Configuration() const { return configuration; }
    const RendererBlastSettings& BlastRenderer() const { return blastRenderer; }

    template <class V>
    void Fields(V& v) {
        v("configuration", configuration);
        v("blastRenderer", blastRenderer);
    }
};

// The beam line.
struct BlastSettings {
    float startWidth = 0;
    float endWidth = 0;
    // Local x of the beam head at launch.
    float startPositionX = 0;
    // Authored, not read.
    platform::Vector2 offset;

    float StartWidth() const { return startWidth; }
    float EndWidth() const { return endWidth; }
    float StartPosition() const { return startPositionX; }
    platform::Vector2 Offset() const { return offset; }

    template <class V>
    void Fields(V& v) {
        v("startWidth", startWidth);
        v("endWidth", endWidth);
        v("startPositionX", startPositionX);
        v("offset", offset);
    }
};

// Authored, not read.
struct SpecialExplosionSettings {
    platform::Vector2 position;
    platform::Vector2 playerOffset;
    bool useScale = false;

    platform::Vector2 Pos() const { return position; }
    platform::Vector2 PlayerOffset() const { return playerOffset; }
    bool UseScale() const { return useScale; }

    template <class V>
    void Fields(V& v) {
        v("position", position);
        v("playerOffset", playerOffset);
        v("useScale", useScale);
    }
};

// One look of a shot: pool kind, collider, art, beam, sounds and explosion.
struct TechniqueProperty {
    TechniqueType type = TechniqueType::EnergyBall;
    ColliderProperties collider;
    SpecialExplosionSettings explosionSettings;
    TechniqueArtProperty artConfig;
    BlastSettings blastSettings;
    platform::AudioClip soundEffect;
    platform::AudioClip explosionSound;
    int layer = 4;
    // None: a random explosion effect is shown.
    std::shared_ptr<EffectProperty> explosionFX;
    // A coloured explosion shown instead of explosionFX, or none.
    std::shared_ptr<EffectPropertyConfiguration> alternativeExplosionFX;
    bool usePlayerDirectionOnExplosion = false;
    bool useRotationOnExplosion = false;

    template <class V>
    void Fields(V& v) {
        v("type", type);
        v("collider", collider);
        v("explosionSettings", explosionSettings);
        v("artConfig", artConfig);
        v("blastSettings", blastSettings);
        v("soundEffect", soundEffect);
        v("explosionSound", explosionSound);
        v("layer", layer);
        v("explosionFX", explosionFX);
        v("alternativeExplosionFX", alternativeExplosionFX);
        v("usePlayerDirectionOnExplosion", usePlayerDirectionOnExplosion);
        v("useRotationOnExplosion", useRotationOnExplosion);
    }
};

// The seconds of a chain of animations.
inline float TotalTime(const std::vector<TechniqueAnimation>& chain) {
    float total = 0;
    for (const TechniqueAnimation& a : chain) total += a.Time;
    return total;
}

// Which shot properties, colours, rotations and cast animations a step uses.
struct TechniqueRenderer {
    struct Animation {
        std::vector<TechniqueAnimation> IntroAnimation;
        std::vector<TechniqueAnimation> AdditionalIntroAnimation;
        TechniqueAnimation AnimationData;
        bool EndAnimation = false;
        TechniqueAnimation EndAnimationData;
        bool OverrideAnimation = false;
        TechniqueAnimation OverrideAnimationData;

        template <class V>
        void Fields(V& v) {
            v("IntroAnimation", IntroAnimation);
            v("AdditionalIntroAnimation", AdditionalIntroAnimation);
            v("AnimationData", AnimationData);
            v("EndAnimation", EndAnimation);
            v("EndAnimationData", EndAnimationData);
            v("OverrideAnimation", OverrideAnimation);
            v("OverrideAnimationData", OverrideAnimationData);
        }
    };

    Animation animationSettings;
    // At least one; the data check refuses a renderer without.
    std::vector<TechniqueProperty> propertyData;
    bool randomize = false;
    bool overridePropertyOnTransformation = false;
    bool overrideColorOnTransformation = false;
    std::vector<int> overrideColorTransformationIndex;
    bool useAlternativeColor = false;
    bool rotateBeforeExecute = false;
    float rotateBeforeExecuteAngle = 0;
    bool rotateByJoystickAngle = false;
    bool rotateUser = false;
    bool rotateTechnique = false;
    float rotateAngle = 0;
    std::vector<int> alternativeColor;

    const Animation& AnimationSettings() const { return animationSettings; }
    bool Randomize() const { return randomize; }
    bool OverridePropertyOnTransformation() const { return overridePropertyOnTransformation; }
    bool OverrideColorOnTransformation() const { return overrideColorOnTransformation; }
    const std::vector<int>& OverrideColorTransformationIndex() const {
        return overrideColorTransformationIndex;
    }
    bool UseAlternativeColor() const { return useAlternativeColor; }
    bool RotateBeforeExecute() const { return rotateBeforeExecute; }
    float RotateBeforeExecuteAngle() const { return rotateBeforeExecuteAngle; }
    bool RotateByJoystickAngle() const { return rotateByJoystickAngle; }
    bool RotateUser() const { return rotateUser; }
    bool RotateTechnique() const { return rotateTechnique; }
    float RotateAngle() const { return rotateAngle; }
    const std::vector<int>& AlternativeColor() const { return alternativeColor; }

    // The property at `index`; property 0 for an index outside the list (a peer's index may be
    // anything); none without properties.
    const TechniqueProperty* GetProperty(int index) const {
        if (propertyData.empty()) return nullptr;
        bool inside = index >= 0 && index < static_cast<int>(propertyData.size());
        return &propertyData[inside ? static_cast<size_t>(index) : 0];
    }
    const TechniqueProperty* GetProperty() const { return GetProperty(0); }
    // A uniformly random index among the properties.
    int GetRandomProperty() const {
        return platform::Random::Range(0, static_cast<int>(propertyData.size()));
    }
    // The wind-up of a single launch: the intro animations' times added up.
    float GetExecuteTime() const { return TotalTime(animationSettings.IntroAnimation); }
    float GetAdditionalExecuteTime() const {
        return TotalTime(animationSettings.AdditionalIntroAnimation);
    }
    // The intro animation at `index`, or none beyond the list.
    const TechniqueAnimation* GetIntroAnimation(int index) const {
        const auto& intro = animationSettings.IntroAnimation;
        if (index < 0 || index >= static_cast<int>(intro.size())) return nullptr;
        return &intro[static_cast<size_t>(index)];
    }

    template <class V>
    void Fields(V& v) {
        v("animationSettings", animationSettings);
        v("propertyData", propertyData);
        v("randomize", randomize);
        v("overridePropertyOnTransformation", overridePropertyOnTransformation);
        v("overrideColorOnTransformation", overrideColorOnTransformation);
        v("overrideColorTransformationIndex", overrideColorTransformationIndex);
        v("useAlternativeColor", useAlternativeColor);
        v("rotateBeforeExecute", rotateBeforeExecute);
        v("rotateBeforeExecuteAngle", rotateBeforeExecuteAngle);
        v("rotateByJoystickAngle", rotateByJoystickAngle);
        v("rotateUser", rotateUser);
        v("rotateTechnique", rotateTechnique);
        v("rotateAngle", rotateAngle);
        v("alternativeColor", alternativeColor);
    }
};

// Dust left on the floor under a flying shot.
struct TechniqueFX {
    bool enabled = false;
    // Floor layers probed (a layer mask).
    int whatsCollider = 0;
    float rayDistance = 1;
    // Probe start relative to the shot's head; x is scaled by the shot's horizontal scale.
    platform::Vector2 offset;
    // Seconds between probes.
    float frequency = 0.2f;

    bool Enabled() const { return enabled; }
    int Mask() const { return whatsCollider; }
    float RayDistance() const { return rayDistance; }
    platform::Vector3 Offset() const { return {offset.x, offset.y, 0}; }
    float Frequency() const { return frequency; }

    template <class V>
    void Fields(V& v) {
        v("enabled", enabled);
        v("whatsCollider", whatsCollider);
        v("rayDistance", rayDistance);
        v("offset", offset);
        v("frequency", frequency);
    }
};
