/*
 * Dresses a fighter in pooled sprite pieces and keeps them in step with its transformation and
 * facing. Lists of OutfitData say what should be worn, while outfitComponent holds the pieces on
 * show and reverseComponents those replaced on a turn. Configure fills the lists, Initialize
 * builds the first pieces, and Disable hands them back and empties the lists. OnTransformation and
 * ResetTransformation edit data and pieces, then finish with Reverse, which rebuilds the
 * facing-dependent ones.
 */
#include "appearance/CharacterOutfit.h"

#include <algorithm>
#include <string>

#include "appearance/OutfitColor.h"
#include "appearance/OutfitComponent.h"
#include "appearance/RaceObject.h"
#include "core/StaticComponents.h"
#include "core/WebRecords.h"
#include "fighters/BasePlayerInstance.h"
#include "fighters/ControllerAnimation.h"
#include "fighters/ControllerAttributes.h"
#include "fighters/ControllerTransform.h"
#include "fighters/ControllerTransformation.h"
#include "fighters/PlayerConfiguration.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/render/Animator.h"
#include "platform/render/SpriteRenderer.h"
#include "records/ColorObject.h"
#include "records/InventoryElement.h"

namespace {

const std::vector<ColorObject>& Palette() {
    static const std::vector<ColorObject> none;
    auto* hub = StaticComponents::instance.Get();
    return hub ? hub->colorDatabase : none;
}

std::string Describe(const OutfitData& item) {
    return ItemTypeName(item.piece->type) + " " + std::to_string(item.piece->id);
}

ItemType TypeOf(const OutfitData& item) {
    return item.piece ? item.piece->type : ItemType::None;
}

// Walking from the back keeps the indexes still to be visited valid after an erase. With [A, B, A]
// and a test for A, index 2 goes, index 1 stays, index 0 goes, and [B] is left.
template <class List, class Pred>
void EraseFromLast(List& list, Pred pred) {
    for (size_t i = list.size(); i-- > 0;)
        if (pred(list[i])) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
}

}  // namespace

void CharacterOutfit::Configure(const std::vector<OutfitData>& outfitData) {
    baseCharacterOutfit.clear();
    for (const auto& base : outfitData)
        if (base.piece) baseCharacterOutfit.push_back(base);
    for (const auto& base : baseCharacterOutfit)
        characterOutfit.emplace_back(base.piece, base.ColorDatabase(), base.layer);
    // One item may enter both lists. They hold copies, so colours changed later in characterOutfit
    // must be set in reverseElements separately, as OnTransformation does.
    for (const auto& item : characterOutfit) {
        if (item.piece->updateOnTransformation || item.piece->forceUserChoiceOnFirstForm)
            updateOutfits.push_back(item);
        if (item.piece->reverseElement.enabled)
            reverseElements.emplace_back(item.piece, item.ColorDatabase(), item.layer);
    }
}

// The spark and the floor charge join characterOutfit after Configure has sorted the items, so
// they are built here but enter neither updateOutfits nor reverseElements. A Power upgrade of 0
// adds no spark; 1 asks for spark(1).
void CharacterOutfit::Initialize() {
    const ControllerAttributes* attributes = _instance ? _instance->attributes : nullptr;
    if (const APICharacterUpgrade* power =
            attributes ? attributes->GetUpgrade(AttributeType::Power) : nullptr;
        power && power->currentUpgrade >= 1) {
        if (const OutfitData* item = spark(power->currentUpgrade); item && item->piece)
            characterOutfit.push_back(*item);
    }
    if (const OutfitData* item = floorCharge(); item && item->piece)
        characterOutfit.push_back(*item);
    // Facing-dependent pieces are built as they are here; the first Reverse turns them.
    for (const auto& item : characterOutfit) {
        OutfitComponent* piece = ConfigureOutfitElement(item, false);
        if (piece && item.piece->reverseElement.enabled) reverseComponents.emplace_back(piece);
    }
    // These search outfitComponent, so they must follow the building loop. A slot with no piece
    // yields null. An Energy upgrade of 3 gives the aura OverrideSize(3, 1).
    auraComponent = GetInternalSlot(ItemType::Aura);
    auraDashComponent = GetInternalSlot(ItemType::Aura_Dash);
    auraFloorComponent = GetInternalSlot(ItemType::FloorFX);
    const APICharacterUpgrade* energy =
        attributes ? attributes->GetUpgrade(AttributeType::Energy) : nullptr;
    if (energy && auraComponent)
        auraComponent->OverrideSize(static_cast<float>(energy->currentUpgrade), 1);
}

// Records the new piece in outfitComponent, but neither removes an older piece of the slot nor
// adds to reverseComponents; callers do that. Returns null when there is no look for the stage, no
// pool, or no piece from the pool.
OutfitComponent* CharacterOutfit::ConfigureOutfitElement(const OutfitData& source, bool facing) {
    OutfitData item = source;
    const ControllerTransform* body = _instance ? _instance->_controllerTransform : nullptr;
    // The swap happens only at direction -1 and only in the local copy. The source keeps its own
    // piece for the next turn back, and its colours and layer carry over to the swapped one.
    if (facing && body && body->Direction() == -1 && item.piece->reverseElement.enabled) {
        const auto& reverse = item.piece->reverseElement;
        const ::RaceObject* race =
            _instance && _instance->attributes ? _instance->attributes->RaceObject() : nullptr;
        auto swapped =
            race ? race->outfitDatabase.GetItem(reverse.reverseType, reverse.reverseItemId)
                 : nullptr;
        if (swapped)
            item.piece = std::move(swapped);
        else
            platform::Log::Warning(Describe(item), ": its left-facing piece ",
                                   ItemTypeName(reverse.reverseType), " ", reverse.reverseItemId,
                                   " is not in the catalogue; the piece is kept");
    }
    const OutfitPiece* look = item.GetOufit(VariantStage());
    if (!look) return nullptr;
    auto* pool = OutfitPooling::Instance();
    if (!pool) {
        platform::Log::Warning("no outfit pool in the scene; ", Describe(item), " is not shown");
        return nullptr;
    }
    OutfitComponent* piece = pool->Get(static_cast<int>(look->fragmentData.size()));
    if (!piece) return nullptr;
    outfitComponent.emplace_back(piece);
    piece->Configure(item.piece, look->animator, item.layer);
    piece->SetParent(parent ? parent : transform);
    if (!item.piece->ignoreAnimation) {
        if (auto* animation = Animation()) animation->Register(piece->animator);
    } else if (item.piece->disableOnAwake) {
        piece->Active(false);
    }
    ConfigureElement(*piece, item, *look);
    return piece;
}

void CharacterOutfit::ConfigureElement(OutfitComponent& piece, const OutfitData& item,
                                       const OutfitPiece& look) {
    const bool opaque = SpawnComplete();
    for (size_t i = 0; i < look.fragmentData.size() && i < piece.componentData.size(); ++i) {
        const ItemFragment& fragment = look.fragmentData[i];
        OutfitComponentChild& child = *piece.componentData[i];
        child.ConfigureRendererOrder(fragment.relevance, fragment.baseIndex);
        // The stand-in clips move and turn the children; the child shows its fragment's image.
        child.spriteRenderer->sprite = fragment.icon;
        // Null means the colour is not chosen here: the fragment keeps the order and image set
        // above and is skipped. An Alignment fragment without alignment data gets the empty list
        // and still passes through the colour lookup.
        const std::vector<int>* colors = nullptr;
        if (fragment.overrideColorType == OverrideColorType::UserChoice) {
            colors = &item.ColorDatabase();
        } else if (fragment.overrideColorType == OverrideColorType::Alignment) {
            static const std::vector<int> none;
            const AlignmentProperty* alignment = Alignment();
            colors = alignment ? &alignment->colorDatabase : &none;
        }
        if (!colors) continue;
        platform::Color colour =
            ResolveFragmentColorLazily(*colors, fragment.colorSlotIndex, fragment.rendererLayer,
                                       Palette(), [&] { return Describe(item); });
        // Until the spawn is complete a fragment shows its own alpha, say 0.4. Pieces built later
        // must start at 1, as OnCompleteSpawn only reaches those on show when it runs.
        child.Configure(colour, fragment.rendererLayer, opaque ? 1.0f : fragment.defaultAlpha);
        child.SetSortingLayer(OutfitComponentChild::kCharacterLayer);
    }
}

void CharacterOutfit::ConfigureCorrectColor(OutfitComponent& piece, const std::vector<int>& colors,
                                            const std::vector<ItemFragment>& fragments) {
    const bool opaque = SpawnComplete();
    for (size_t i = 0; i < fragments.size() && i < piece.componentData.size(); ++i) {
        const ItemFragment& fragment = fragments[i];
        if (fragment.overrideColorType != OverrideColorType::UserChoice) continue;
        platform::Color colour =
            ResolveFragmentColorLazily(colors, fragment.colorSlotIndex, fragment.rendererLayer,
                                       Palette(), [&] { return ItemTypeName(piece.outfitType); });
        piece.componentData[i]->Configure(colour, fragment.rendererLayer,
                                          opaque ? 1.0f : fragment.defaultAlpha);
    }
}

// A freshly built piece has missed the trigger the others received, so the last one is fired again
// on its animator alone. With no earlier trigger nothing happens.
void CharacterOutfit::FireLastAnimation(OutfitComponent& piece) const {
    ControllerAnimation* animation = Animation();
    if (animation && !animation->LastAnimation().empty())
        piece.animator->SetTrigger(animation->LastAnimation());
}

// Does not take the old piece off; callers first use RemoveElement or check HasPiece, otherwise
// two pieces would share the slot.
void CharacterOutfit::Rebuild(const OutfitData& item) {
    if (OutfitComponent* piece = ConfigureOutfitElement(item, true)) FireLastAnimation(*piece);
}

// Works from the current direction rather than flipping a state. At direction -1 an entry of
// reverseElements is built with its reverse piece if the catalogue has it, at 1 with its own; the
// entries themselves stay unchanged for the next turn.
void CharacterOutfit::Reverse() {
    for (size_t i = reverseComponents.size(); i-- > 0;) {
        OutfitComponent* piece = reverseComponents[i].Get();
        // The handle goes before the piece is returned, so the list does not keep a piece that the
        // pool now holds. Null handles are dropped too.
        EraseFromLast(outfitComponent, [piece](const auto& h) { return !h || h == piece; });
        ReturnPiece(piece);
    }
    reverseComponents.clear();
    for (size_t i = reverseElements.size(); i-- > 0;) {
        OutfitComponent* piece = ConfigureOutfitElement(reverseElements[i], true);
        if (!piece) continue;
        FireLastAnimation(*piece);
        reverseComponents.emplace_back(piece);
    }
}

// Leaves the lists alone, so the caller must drop its own handles. Deregistering comes first, so
// that the animation no longer drives an animator that has gone back to the pool.
void CharacterOutfit::ReturnPiece(OutfitComponent* piece) {
    if (!piece) return;
    if (auto* animation = Animation()) animation->Deregister(piece->animator);
    // Without the scene's pool (the scene is going) the piece goes with its fighter.
    if (auto* pool = OutfitPooling::Instance()) pool->Disable(piece);
}

void CharacterOutfit::RemoveElement(ItemType type, ItemLayer layer) {
    for (size_t i = outfitComponent.size(); i-- > 0;) {
        OutfitComponent* piece = outfitComponent[i].Get();
        if (piece && (piece->outfitType != type || piece->outfitLayer != layer)) continue;
        outfitComponent.erase(outfitComponent.begin() + static_cast<std::ptrdiff_t>(i));
        if (!piece) continue;
        // Without this, the next Reverse would return the same piece a second time.
        EraseFromLast(reverseComponents, [piece](const auto& h) { return !h || h == piece; });
        ReturnPiece(piece);
    }
}

void CharacterOutfit::RemoveCharacterOutfit(ItemType type) {
    EraseFromLast(characterOutfit, [type](const OutfitData& d) { return TypeOf(d) == type; });
}

void CharacterOutfit::RemoveReverseElement(ItemType type) {
    EraseFromLast(reverseElements, [type](const OutfitData& d) { return TypeOf(d) == type; });
}

// Searches from the back, so the later of two items of one type wins. The pointer leads into the
// given list and must not be used after that list changes.
const OutfitData* CharacterOutfit::GetBaseOutfit(ItemType type,
                                                 const std::vector<OutfitData>& list) {
    for (size_t i = list.size(); i-- > 0;)
        if (TypeOf(list[i]) == type) return &list[i];
    return nullptr;
}

bool CharacterOutfit::HasPiece(const OutfitData& item) const {
    for (const auto& piece : outfitComponent)
        if (piece && piece->outfitType == TypeOf(item) && piece->outfitLayer == item.layer)
            return true;
    return false;
}

OutfitComponent* CharacterOutfit::GetInternalSlot(ItemType type) const {
    for (const auto& piece : outfitComponent)
        if (piece && piece->outfitType == type) return piece.Get();
    return nullptr;
}

// Guards the fighter's own Layer1 item: with ignore ids {4, 7}, base id 7 gives false and the item
// stays on, while base id 9 gives true. Items added by a transformation are not considered.
bool CharacterOutfit::CanRemoveItem(const std::vector<int>& ignoreItemsId, ItemType type) const {
    const OutfitData* base = GetBaseOutfit(type, baseCharacterOutfit);
    if (!base || base->layer != ItemLayer::Layer1) return true;
    return std::find(ignoreItemsId.begin(), ignoreItemsId.end(), base->piece->id) ==
           ignoreItemsId.end();
}

// Old things come off before additions take their slots, recolouring follows so that it can reach
// new pieces, and Reverse builds from reverseElements as the earlier steps leave it. The stage is
// read from the transformation controller, not from property, so the controller must already have
// moved on.
void CharacterOutfit::OnTransformation(const TransformationProperty& property) {
    // Removals.
    for (const auto& removal : property.removibleElements) {
        if (!removal.ignoreItemsId.empty() && !CanRemoveItem(removal.ignoreItemsId, removal.type))
            continue;
        // Without this the closing Reverse would build the removed item again. characterOutfit
        // keeps its entry, from which ResetTransformation can rebuild an item that does not depend
        // on facing.
        RemoveReverseElement(removal.type);
        RemoveElement(removal.type, removal.layer);
    }
    // The shape change: stage-dependent pieces in the new stage's look.
    if (property.changeShape) {
        for (size_t i = updateOutfits.size(); i-- > 0;) {
            const OutfitData item = updateOutfits[i];
            RemoveElement(TypeOf(item), ItemLayer::Layer1);
            Rebuild(item);
        }
    }
    // The previous level's additions come off (during an override transformation, all but the
    // ones that persist through it).
    const bool overriding = OverrideTransformation();
    // The base item an addition replaced stays noted in itemsRemoved until the reset. If one level
    // replaces A by B and the next brings C, B leaves characterOutfit here, no item of the type is
    // found below, and A is not noted twice.
    for (size_t i = additionalItem.size(); i-- > 0;) {
        const AdditionalTransformationElement entry = additionalItem[i];
        if (overriding && entry.persistOnOverrideTransformation) continue;
        RemoveElement(entry.type, ItemLayer::Layer1);
        RemoveCharacterOutfit(entry.type);
        additionalItem.erase(additionalItem.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // Additions, each in place of the base item of its slot.
    const ::RaceObject* race =
        _instance && _instance->attributes ? _instance->attributes->RaceObject() : nullptr;
    for (size_t i = property.additionalElements.size(); i-- > 0;) {
        const AdditionalTransformationElements& e = property.additionalElements[i];
        auto piece = race ? race->outfitDatabase.GetItem(e.type, e.itemId) : nullptr;
        if (!piece) {
            platform::Log::Warning("transformation: ", ItemTypeName(e.type), " ", e.itemId,
                                   " is not in the catalogue; it is not put on");
            continue;
        }
        if (const OutfitData* base = GetBaseOutfit(e.type, characterOutfit)) {
            // A copy is needed: base points into characterOutfit, and the erase below moves or
            // destroys the entry it points to.
            const OutfitData replaced = *base;
            RemoveReverseElement(e.type);
            RemoveElement(e.type, e.layer);
            itemsRemoved.emplace_back(e.type, e.layer);
            EraseFromLast(characterOutfit, [&](const OutfitData& d) {
                return d.piece == replaced.piece && d.colorDatabase == replaced.colorDatabase &&
                       d.layer == replaced.layer;
            });
        }
        OutfitData added(piece, e.colorData, e.layer);
        characterOutfit.push_back(added);
        additionalItem.emplace_back(e.type, e.persistOnOverrideTransformation);
        // A facing-dependent addition is only listed, because the Reverse at the end builds it;
        // building it here as well would put it on twice.
        if (piece->reverseElement.enabled) {
            reverseElements.push_back(added);
        } else if (OutfitComponent* built = ConfigureOutfitElement(added, true);
                   built && !piece->ignoreAnimation) {
            FireLastAnimation(*built);
        }
    }
    // Recolouring.
    const Transformation alignment = _instance && _instance->attributes
                                         ? _instance->attributes->Alignment()
                                         : Transformation::None;
    for (const auto& r : property.overrideColorElements) {
        if (r.alignment != Transformation::None && r.alignment != alignment) continue;
        OutfitComponent* slot = GetInternalSlot(r.type);
        if (!slot) continue;
        OutfitData* item = nullptr;
        for (size_t i = characterOutfit.size(); i-- > 0 && !item;)
            if (TypeOf(characterOutfit[i]) == r.type) item = &characterOutfit[i];
        if (!item) continue;
        // The colours must also reach the copies in reverseElements, or the closing Reverse would
        // build the piece in its old ones.
        item->ColorDatabase(r.colorData);
        for (auto& reverse : reverseElements)
            if (TypeOf(reverse) == r.type) reverse.ColorDatabase(r.colorData);
        if (std::find(overrideColorItem.begin(), overrideColorItem.end(), r.type) ==
            overrideColorItem.end())
            overrideColorItem.push_back(r.type);
        if (const OutfitPiece* look = item->GetOufit(CurrentStage()))
            ConfigureCorrectColor(*slot, r.colorData, look->fragmentData);
    }
    Reverse();
}

// Items are restored as data first, then missing pieces are built, then base colours are set,
// since a piece built from characterOutfit may still carry colours from OnTransformation.
// Persisting additions stay on while an override transformation runs.
void CharacterOutfit::ResetTransformation() {
    const bool overriding = OverrideTransformation();
    for (size_t i = additionalItem.size(); i-- > 0;) {
        const AdditionalTransformationElement entry = additionalItem[i];
        if (overriding && entry.persistOnOverrideTransformation) continue;
        RemoveElement(entry.type, ItemLayer::Layer1);
        RemoveCharacterOutfit(entry.type);
        RemoveReverseElement(entry.type);
        additionalItem.erase(additionalItem.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // Replaced base items come back. One that cannot be found is skipped: the rest of the reset
    // still happens, or the fighter would stay half transformed.
    for (size_t i = itemsRemoved.size(); i-- > 0;) {
        const ItemsRemoved entry = itemsRemoved[i];
        itemsRemoved.erase(itemsRemoved.begin() + static_cast<std::ptrdiff_t>(i));
        const OutfitData* base = GetBaseOutfit(entry.Type(), baseCharacterOutfit);
        if (!base) {
            platform::Log::Warning("error: itemsRemoved: no base ", ItemTypeName(entry.Type()),
                                   " to put back");
            continue;
        }
        characterOutfit.push_back(*base);
        // Entries of the type are cleared first, so that one remains and Reverse builds one piece.
        if (base->piece->reverseElement.enabled) {
            RemoveReverseElement(entry.Type());
            reverseElements.push_back(*base);
        }
    }
    for (size_t i = updateOutfits.size(); i-- > 0;) {
        const OutfitData item = updateOutfits[i];
        RemoveElement(TypeOf(item), ItemLayer::Layer1);
        Rebuild(item);
    }
    // Back in the base form every item wears its piece again: a restored item that is neither
    // stage- nor facing-dependent, and an item the level took off, would otherwise stay bare.
    for (size_t i = 0; i < characterOutfit.size(); ++i) {
        const OutfitData item = characterOutfit[i];
        // Facing-dependent items are left to the Reverse at the end, and HasPiece skips those the
        // loop above has just rebuilt.
        if (item.piece->reverseElement.enabled || HasPiece(item)) continue;
        Rebuild(item);
    }
    const ControllerTransform* body = _instance ? _instance->_controllerTransform : nullptr;
    const bool left = body && body->Direction() == -1;
    for (size_t i = overrideColorItem.size(); i-- > 0;) {
        const ItemType type = overrideColorItem[i];
        OutfitComponent* slot = GetInternalSlot(type);
        // The entry is erased only at the end of the pass, so a type without a piece on show stays
        // listed for the next reset.
        if (!slot) continue;
        const OutfitData* base = GetBaseOutfit(type, baseCharacterOutfit);
        if (left && base && base->piece->reverseElement.enabled)
            base = GetBaseOutfit(base->piece->reverseElement.reverseType, baseCharacterOutfit);
        if (!base) continue;
        for (auto& reverse : reverseElements)
            if (TypeOf(reverse) == base->piece->type) reverse.OverrideColor(base->colorDatabase);
        if (const OutfitPiece* look = base->GetOufit(CurrentStage()))
            ConfigureCorrectColor(*slot, base->ColorDatabase(), look->fragmentData);
        overrideColorItem.erase(overrideColorItem.begin() + static_cast<std::ptrdiff_t>(i));
    }
    Reverse();
}

void CharacterOutfit::OnCompleteSpawn() {
    for (const auto& piece : outfitComponent)
        if (piece) piece->SetAlpha(1);
}

// The pieces go back while their handles are still held; clearing outfitComponent first would
// leave them registered and out of the pool.
void CharacterOutfit::Disable() {
    for (size_t i = outfitComponent.size(); i-- > 0;) ReturnPiece(outfitComponent[i].Get());
    outfitComponent.clear();
    characterOutfit.clear();
    baseCharacterOutfit.clear();
    reverseElements.clear();
    updateOutfits.clear();
    reverseComponents.clear();
    itemsRemoved.clear();
    additionalItem.clear();
    overrideColorItem.clear();
    auraComponent.Reset();
    auraFloorComponent.Reset();
    auraDashComponent.Reset();
}

int CharacterOutfit::CurrentStage() const {
    const ControllerTransformation* t = _instance ? _instance->_transformationController : nullptr;
    return t ? t->currentTransformation : 0;
}

// Picks the look to build: at stage 2 it gives 2 if that transformation changes the shape,
// otherwise 0, so the base look stays. CurrentStage gives 2 in both cases.
int CharacterOutfit::VariantStage() const {
    const ControllerTransformation* t = _instance ? _instance->_transformationController : nullptr;
    const TransformationProperty* look = t ? t->TransformationProperty() : nullptr;
    return look && look->changeShape ? t->currentTransformation : 0;
}

bool CharacterOutfit::OverrideTransformation() const {
    const ControllerTransformation* t = _instance ? _instance->_transformationController : nullptr;
    return t && t->OnOverrideTransformation;
}

bool CharacterOutfit::SpawnComplete() const {
    return _instance && _instance->configuration && _instance->configuration->SpawnComplete;
}

const AlignmentProperty* CharacterOutfit::Alignment() const {
    return _instance && _instance->attributes ? _instance->attributes->AlignmentProperty()
                                              : nullptr;
}

ControllerAnimation* CharacterOutfit::Animation() const {
    return _instance ? _instance->_animation : nullptr;
}
