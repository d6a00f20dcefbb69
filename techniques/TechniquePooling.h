#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/EngineHandle.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "records/PhysicsLayer.h"
#include "records/TechniqueEnums.h"
#include "techniques/IdleSlots.h"
#include "techniques/TechniqueConfiguration.h"

namespace platform {
class GameObject;
}
class BasePlayerInstance;
class OutfitComponent;
struct EffectPropertyConfiguration;
class TechniqueComponent;
struct UserTechniqueData;

// The shot template of one kind.
struct SpecialObjectData {
    TechniqueType type = TechniqueType::EnergyBall;
    // The template's name.
    std::string specialObject;
};

// Every shot of one kind ever made, taken or idle.
struct SpecialinstantiatedConfig {
    std::vector<TechniqueComponent*> data;
    // The idle shots, by their place in `data`.
    IdleSlots idle;
};

// The arena's pool of technique shots, one list per kind, indexed by the kind's number. It reuses
// the first idle shot of the kind, grows without limit and never destroys a shot.
class TechniquePooling : public platform::Behaviour {
public:
    // Shot template names per kind.
    static constexpr const char* kEnergyBallTemplate = "Technique EnergyBall";
    static constexpr const char* kBlastTemplate = "Technique Blast";
    static constexpr const char* kSmallBlastTemplate = "Technique SmallBlast";
    // What a shot's hit-point cast looks for: the ground ("Default"), deadly floors and the
    // fighters' layers, never other shots (nor the shot itself).
    static constexpr uint32_t kHitPointLayers =
        LayerBit(::Layer::Default) | LayerBit(::Layer::Death) | LayerBit(::Layer::Fighter) |
        LayerBit(::Layer::T1) | LayerBit(::Layer::T2) | LayerBit(::Layer::Copy);

    // One per kind, in kind order (EnergyBall, Blast, SmallBlast).
    std::vector<SpecialObjectData> specialObjectData;
    std::vector<SpecialinstantiatedConfig> instantiatedList;
    // The last coloured explosion art handed out; kept only as a reference.
    platform::Handle<OutfitComponent> fx;

    // The scene's pool, found on first use and cached; none without one.
    static TechniquePooling* instance();
    // The shipped templates, one per kind.
    static std::vector<SpecialObjectData> DefaultTemplates();

    // Takes and launches a shot; none when the kind has no template (logged).
    TechniqueComponent* RequestTechnique(BasePlayerInstance* owner, const UserTechniqueData& record,
                                         int techniqueNetworkId, bool isNetworkClient,
                                         int ownerLayer, float attributePower, int playerNetworkId,
                                         int instanceId,
                                         TechniqueConfiguration::FinishCallback onFinish);
    // Ends a shot: end callback, explosion, release.
    void DisableTechnique(platform::Vector2 atPosition, TechniqueComponent* shot);
    // Makes a shot idle, without explosion or end callback; an idle shot is left as it is.
    void DisableTechnique(TechniqueComponent* shot);
    void RequestExplosionEffect(platform::Vector2 atPosition, TechniqueComponent* shot);
    static platform::Vector2 TechniquePosition(platform::Vector2 offset,
                                               platform::Vector2 atPosition, float direction);
    // A shot destroyed with the scene leaves its list.
    void RemoveTechnique(TechniqueComponent* shot);

    // What a beam's line looks for: the local fighter, alone or in a team (copies carry no hit
    // detection of their own, so a copy on the line would only hide the fighter behind it).
    static constexpr uint32_t kBeamLayers =
        LayerBit(::Layer::Fighter) | LayerBit(::Layer::T1) | LayerBit(::Layer::T2);

    // Builds a shot's object tree: the root with the configuration and the movement; the head with
    // the hub, the layer, the tags and both trigger colliders (the circle on), so that a contact
    // finds the hub on the collider's object; the rotated part under the head; and the art of the
    // kind: a ball's piece hangs from the head, a beam has an origin under the root, a head piece
    // and a line between them.
    static void BuildShot(platform::GameObject& root, TechniqueType type);
    // The template builder of each kind.
    static std::function<void(platform::GameObject&)> ShotBuilder(TechniqueType type);

    // Shots made so far (taken or idle), over all kinds.
    size_t CreatedCount() const;

private:
    TechniqueComponent* GetTechnique(TechniqueType type);
    // Keeps the idle marks of the shot's kind with its `enable`.
    void MarkIdle(const TechniqueComponent& shot, bool idle);
    void DisableDelay(TechniqueComponent* shot);
    void ShowExplosion(platform::Vector2 atPosition, TechniqueComponent* shot, float direction);
    // The shot's own coloured explosion art, given back after its time.
    void ShowColouredExplosion(platform::Vector2 atPosition, TechniqueComponent& shot,
                               const EffectPropertyConfiguration& art);
    static platform::EngineHandle<TechniquePooling> cached_;
};
