#pragma once

#include <vector>

#include "appearance/OutfitDatabase.h"
#include "appearance/OutfitRecords.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"
#include "platform/engine/Seam.h"
#include "records/TransformationProperty.h"

class BasePlayerInstance;
class ControllerAnimation;
class OutfitComponent;
struct AlignmentProperty;

// The fighter's layered outfit: turns the resolved outfit into pooled sprite pieces under the
// fighter's outfit parent, coloured and ordered, each following the fighter's animation; swaps
// pieces when the fighter transforms and when it returns to its base form, rebuilds the
// facing-dependent pieces on every turn, and gives every piece back when the build ends.
class CharacterOutfit : public platform::Behaviour {
public:
    // Set on the template.
    BasePlayerInstance* _instance = nullptr;
    // Where every piece is attached; the fighter's own object when not set.
    platform::Transform* parent = nullptr;
    // The current outfit, with the items the current transformation added and the spark and
    // floor-charge items; `baseCharacterOutfit` as configured.
    std::vector<OutfitData> characterOutfit;
    std::vector<OutfitData> baseCharacterOutfit;
    // Facing-dependent items, rebuilt on every turn, and stage-dependent ones, rebuilt on every
    // transformation that changes shape and on every reset.
    std::vector<OutfitData> reverseElements;
    std::vector<OutfitData> updateOutfits;
    // Every piece built for the fighter, in build order; the facing-dependent ones among them.
    std::vector<platform::Handle<OutfitComponent>> outfitComponent;
    std::vector<platform::Handle<OutfitComponent>> reverseComponents;
    platform::Handle<OutfitComponent> auraComponent;
    platform::Handle<OutfitComponent> auraFloorComponent;
    platform::Handle<OutfitComponent> auraDashComponent;
    // What the current transformation changed: base items it replaced, items it added, types it
    // recoloured (each once).
    std::vector<ItemsRemoved> itemsRemoved;
    std::vector<AdditionalTransformationElement> additionalItem;
    std::vector<ItemType> overrideColorItem;

    // The arena effects manager's spark item of a power upgrade level and its floor-charge item;
    // none when it has none.
    platform::Seam<const OutfitData*(int level)> spark{"CharacterOutfit.spark"};
    platform::Seam<const OutfitData*()> floorCharge{"CharacterOutfit.floorCharge"};

    const std::vector<OutfitData>& BaseOutfit() const { return baseCharacterOutfit; }
    const std::vector<OutfitData>& CurrentCharacterOutfit() const { return characterOutfit; }
    OutfitComponent* AuraComponent() const { return auraComponent.Get(); }
    OutfitComponent* AuraFloorComponent() const { return auraFloorComponent.Get(); }
    OutfitComponent* AuraDashComponent() const { return auraDashComponent.Get(); }

    // Takes the resolved outfit: the base list shares the caller's colour lists, the current list
    // gets fresh copies; notes the stage-dependent and facing-dependent items.
    void Configure(const std::vector<OutfitData>& outfitData);
    // Adds the spark and floor-charge items and builds one pooled piece per current item, in the
    // look of the current stage, coloured and ordered; finds the aura pieces and sizes the aura
    // by the energy upgrade.
    void Initialize();
    // Applies a transformation level's look: removals, the shape change, the additions that
    // replace the previous level's, recolouring, then the facing.
    void OnTransformation(const TransformationProperty& property);
    // Undoes the current transformation's changes.
    void ResetTransformation();
    // Rebuilds the facing-dependent pieces for the fighter's current facing and joins them to the
    // current animation.
    virtual void Reverse();
    // Every built piece becomes fully opaque.
    void OnCompleteSpawn();
    // Returns every piece to the pool and empties every list.
    void Disable();
    void Dispose() { Disable(); }

    // The first built piece of that type, or none.
    OutfitComponent* GetInternalSlot(ItemType type) const;
    // False when the last base item of `type` is on Layer1 and its piece's id is listed.
    bool CanRemoveItem(const std::vector<int>& ignoreItemsId, ItemType type) const;

private:
    // `facing` swaps a facing-dependent piece for its left-facing one when the fighter faces left.
    OutfitComponent* ConfigureOutfitElement(const OutfitData& item, bool facing);
    void ConfigureElement(OutfitComponent& piece, const OutfitData& item, const OutfitPiece& look);
    void ConfigureCorrectColor(OutfitComponent& piece, const std::vector<int>& colors,
                               const std::vector<ItemFragment>& fragments);
    // Builds a piece again and joins it to the current animation.
    void Rebuild(const OutfitData& item);
    // A piece of the item's type and layer is built.
    bool HasPiece(const OutfitData& item) const;
    // Takes a built piece off the fighter, back to the pool.
    void ReturnPiece(OutfitComponent* piece);
    void RemoveElement(ItemType type, ItemLayer layer);
    void RemoveCharacterOutfit(ItemType type);
    void RemoveReverseElement(ItemType type);
    // The last item of the list whose piece has that type, or none.
    static const OutfitData* GetBaseOutfit(ItemType type, const std::vector<OutfitData>& list);
    void FireLastAnimation(OutfitComponent& piece) const;
    // The fighter's state the build reads; safe defaults without a fighter.
    int CurrentStage() const;
    int VariantStage() const;
    bool OverrideTransformation() const;
    bool SpawnComplete() const;
    const AlignmentProperty* Alignment() const;
    ControllerAnimation* Animation() const;
};
