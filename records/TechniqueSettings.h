/*
 * Gathers the authored records of one technique step into a single object that can be filled
 * through Fields and is then read through const accessors. ITechniqueSettings offers four of those
 * accessors, so code that needs just the cost, wind-up, common and collider records can work
 * without the concrete class. The sub-records are held by value and live as long as the settings
 * object, so references taken from them must not outlive it. Technique pairs a shared, read-only
 * settings object with the turn made before a launch.
 */
#pragma once

#include <memory>
#include <string>

#include "platform/content/Assets.h"
#include "records/TechniqueCastSettings.h"
#include "records/TechniqueMotionSettings.h"
#include "records/TechniqueRenderer.h"

struct EffectProperty;

class ITechniqueSettings {
public:
    // Virtual so that deleting through an ITechniqueSettings pointer also frees the strings, lists
    // and shared effect of a TechniqueSettings.
    virtual ~ITechniqueSettings() = default;
    // A single launch takes its wind-up from the renderer's GetExecuteTime instead: intro
    // animations of 0.2 and 0.3 seconds give 0.5, whatever this returns.
    virtual float TimeToExecute() const = 0;
    virtual float MP() const = 0;
    virtual const TechniqueCommunSettings& Communs() const = 0;
    virtual const TechniqueColliderSettings& ColliderSettings() const = 0;
};

// The authored settings of one technique step: cost, wind-up, spawn, looks, movement, collision,
// callbacks, charge, flight, wave, multiple and network options. The code only reads it.
class TechniqueSettings : public ITechniqueSettings {
public:
    // The asset's name.
    std::string name;
    // Authored, not read.
    platform::Sprite icon;
    // Sent with a launch and found again by the replay on the other clients.
    int id = 0;
    // Energy cost of the step.
    float mp = 0;
    // Wind-up of a multiple launch.
    float timeToExecute = 0;
    TechniqueInstantiateSettings instantiateSettings;
    TechniqueOptions techniqueOptions;
    // GetProperty returns a pointer into this record's propertyData, so changing that list while
    // the pointer is held could leave it dangling.
    TechniqueRenderer techniqueRenderer;
    TechniqueCommunSettings communSettings;
    FinishTechniqueSettings finishSettings;
    TechniqueColliderSettings colliderSettings;
    TechniqueBlockSettings blockSettings;
    TechniqueInitializeSettings initializeSettings;
    TechniqueMovementSettings movementSettings;
    TechniqueFlySettings flySettings;
    TechniqueDestroySettings destroySettings;
    TechniqueAttributes attributes;
    // Authored, not read.
    std::shared_ptr<EffectProperty> effect;
    TechniqueWaveSettings waveSettings;
    MultipleTechniqueSettings multipleSettings;
    TechniqueCallbackSettings callbackSettings;
    TechniqueChargeSettings chargeSettings;
    // Off by default; once enabled, the default frequency of 0.2 seconds means five probes a
    // second.
    TechniqueFX floorEffect;
    TechniqueNetworkSettings networkSettings;

    const std::string& TechniqueName() const { return name; }
    const platform::Sprite& Icon() const { return icon; }
    int Id() const { return id; }
    float MP() const override { return mp; }
    float TimeToExecute() const override { return timeToExecute; }
    const TechniqueInstantiateSettings& InstantiateSettings() const { return instantiateSettings; }
    const TechniqueOptions& Options() const { return techniqueOptions; }
    const TechniqueRenderer& Renderer() const { return techniqueRenderer; }
    const TechniqueCommunSettings& Communs() const override { return communSettings; }
    const FinishTechniqueSettings& FinishSettings() const { return finishSettings; }
    const TechniqueColliderSettings& ColliderSettings() const override { return colliderSettings; }
    const TechniqueBlockSettings& BlockSettings() const { return blockSettings; }
    const TechniqueInitializeSettings& InitializeSettings() const { return initializeSettings; }
    const TechniqueMovementSettings& MovementSettings() const { return movementSettings; }
    const TechniqueFlySettings& FlySettings() const { return flySettings; }
    const TechniqueDestroySettings& DestroySettings() const { return destroySettings; }
    const TechniqueAttributes& Attributes() const { return attributes; }
    // Borrowed pointer: null when no effect is set, and the settings object keeps its share of the
    // ownership.
    const EffectProperty* Effect() const { return effect.get(); }
    const TechniqueWaveSettings& WaveSettings() const { return waveSettings; }
    const MultipleTechniqueSettings& MultipleSettings() const { return multipleSettings; }
    const TechniqueCallbackSettings& CallbackSettings() const { return callbackSettings; }
    const TechniqueChargeSettings& ChargeSettings() const { return chargeSettings; }
    const TechniqueFX& FloorEffect() const { return floorEffect; }
    const TechniqueNetworkSettings& NetworkSettings() const { return networkSettings; }

    // The visitor gets each member by reference under a text key, so it can read or write it. Keys
    // follow the member names, not the accessors: "communSettings" is read through Communs() and
    // "techniqueOptions" through Options(). A new member left out here is skipped by every
    // visitor, and a changed key no longer matches data stored under the old one.
    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("icon", icon);
        v("id", id);
        v("mp", mp);
        v("timeToExecute", timeToExecute);
        v("instantiateSettings", instantiateSettings);
        v("techniqueOptions", techniqueOptions);
        v("techniqueRenderer", techniqueRenderer);
        v("communSettings", communSettings);
        v("finishSettings", finishSettings);
        v("colliderSettings", colliderSettings);
        v("blockSettings", blockSettings);
        v("initializeSettings", initializeSettings);
        v("movementSettings", movementSettings);
        v("flySettings", flySettings);
        v("destroySettings", destroySettings);
        v("attributes", attributes);
        v("effect", effect);
        v("waveSettings", waveSettings);
        v("multipleSettings", multipleSettings);
        v("callbackSettings", callbackSettings);
        v("chargeSettings", chargeSettings);
        v("floorEffect", floorEffect);
        v("networkSettings", networkSettings);
    }
};

// One step of a technique.
struct Technique {
    // The fighter turns to face the other way before a single launch.
    bool FlipPlayer = false;
    // Null until assigned. Several steps may share one record, and the const keeps one holder from
    // changing it for the others.
    std::shared_ptr<const TechniqueSettings> Settings;
};
