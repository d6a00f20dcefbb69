#pragma once

#include <vector>

#include "appearance/OutfitDatabase.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"

class BasePlayerInstance;
class ControllerAnimation;
class OutfitComponent;
struct AlignmentProperty;
struct ColorObject;

// The fighter's layered outfit: turns the resolved outfit into pooled sprite pieces under the
// fighter's outfit parent, coloured and ordered.
class CharacterOutfit : public platform::Behaviour {
public:
    // Set on the template.
    BasePlayerInstance* _instance = nullptr;
    // Where every piece is attached; the fighter's own object when not set.
    platform::Transform* parent = nullptr;
    // The current outfit; `baseCharacterOutfit` as configured.
    std::vector<OutfitData> characterOutfit;
    std::vector<OutfitData> baseCharacterOutfit;
    // Facing-dependent and stage-dependent items.
    std::vector<OutfitData> reverseElements;
    std::vector<OutfitData> updateOutfits;
    // Every piece built for the fighter, in build order.
    std::vector<platform::Handle<OutfitComponent>> outfitComponent;
    std::vector<platform::Handle<OutfitComponent>> reverseComponents;
    platform::Handle<OutfitComponent> auraComponent;
    platform::Handle<OutfitComponent> auraFloorComponent;
    platform::Handle<OutfitComponent> auraDashComponent;

    const std::vector<OutfitData>& BaseOutfit() const { return baseCharacterOutfit; }
    const std::vector<OutfitData>& CurrentCharacterOutfit() const { return characterOutfit; }
    OutfitComponent* AuraComponent() const { return auraComponent.Get(); }
    OutfitComponent* AuraFloorComponent() const { return auraFloorComponent.Get(); }
    OutfitComponent* AuraDashComponent() const { return auraDashComponent.Get(); }

    // Takes the resolved outfit: the base list shares the caller's colour lists, the current list
    // gets fresh copies; notes the stage-dependent and facing-dependent items.
    void Configure(const std::vector<OutfitData>& outfitData);
    // Builds one pooled piece per current item, in the variant of the current stage, coloured and
    // ordered; finds the aura pieces.
    void Initialize();
    // Rebuilds the facing-dependent pieces for the fighter's current facing and joins them to the
    // current animation.
    virtual void Reverse();
    // Every built piece becomes fully opaque.
    void OnCompleteSpawn();
    // Returns every piece to the pool and empties every list.
    void Disable();
    void Dispose() { Disable(); }

private:
    // `facing` swaps a facing-dependent piece for its left-facing one when the fighter faces left.
    OutfitComponent* BuildPiece(const OutfitData& item, int stage, bool facing = false);
    // Takes a built piece off the fighter, back to the pool.
    void ReturnPiece(OutfitComponent* piece);
    void ConfigureElement(OutfitComponent& piece, const OutfitData& item, const OutfitPiece& look);
    // The fighter's state the build reads; safe defaults without a fighter.
    int CurrentStage() const;
    bool SpawnComplete() const;
    const AlignmentProperty* Alignment() const;
    ControllerAnimation* Animation() const;
};
