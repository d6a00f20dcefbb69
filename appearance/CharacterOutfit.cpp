#include "appearance/CharacterOutfit.h"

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

}  // namespace

void CharacterOutfit::Configure(const std::vector<OutfitData>& outfitData) {
    baseCharacterOutfit = outfitData;
    for (const auto& base : baseCharacterOutfit) {
        if (!base.piece) continue;
        characterOutfit.emplace_back(base.piece, base.ColorDatabase(), base.layer);
    }
    for (const auto& item : characterOutfit) {
        if (item.piece->updateOnTransformation || item.piece->forceUserChoiceOnFirstForm)
            updateOutfits.push_back(item);
        if (item.piece->reverseElement.enabled)
            reverseElements.emplace_back(item.piece, item.ColorDatabase(), item.layer);
    }
}

void CharacterOutfit::Initialize() {
    const int stage = CurrentStage();
    for (const auto& item : characterOutfit) {
        OutfitComponent* piece = BuildPiece(item, stage);
        if (piece && item.piece->reverseElement.enabled) reverseComponents.emplace_back(piece);
    }
    auto firstOfType = [&](ItemType type) {
        for (const auto& piece : outfitComponent)
            if (piece && piece->piece && piece->piece->type == type) return piece;
        return platform::Handle<OutfitComponent>();
    };
    auraComponent = firstOfType(ItemType::Aura);
    auraDashComponent = firstOfType(ItemType::Aura_Dash);
    auraFloorComponent = firstOfType(ItemType::FloorFX);
    const ControllerAttributes* attributes = _instance ? _instance->attributes : nullptr;
    const APICharacterUpgrade* energy =
        attributes ? attributes->GetUpgrade(AttributeType::Energy) : nullptr;
    if (energy && auraComponent) auraComponent->OverrideSize(energy->currentUpgrade, 1);
}

OutfitComponent* CharacterOutfit::BuildPiece(const OutfitData& source, int stage, bool facing) {
    OutfitData item = source;
    const ControllerTransform* body = _instance ? _instance->_controllerTransform : nullptr;
    const ::RaceObject* race =
        _instance && _instance->attributes ? _instance->attributes->RaceObject() : nullptr;
    if (facing && body && body->Direction() == -1 && item.piece->reverseElement.enabled) {
        const auto& reverse = item.piece->reverseElement;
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
    const OutfitPiece* look = item.GetOufit(stage);
    if (!look) return nullptr;
    auto* pool = OutfitPooling::Instance();
    if (!pool) {
        platform::Log::Warning("no outfit pool in the scene; ", Describe(item), " is not shown");
        return nullptr;
    }
    OutfitComponent* piece = pool->Get(static_cast<int>(look->fragmentData.size()));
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
        child.spriteRenderer->sortingOrder = fragment.relevance + fragment.baseIndex * 1000;
        // No animation clip sets sprite frames here, so the child stands in its fragment's image.
        child.spriteRenderer->sprite = fragment.icon;
        const std::vector<int>* colors = nullptr;
        if (fragment.overrideColorType == OverrideColorType::UserChoice) {
            colors = &item.ColorDatabase();
        } else if (fragment.overrideColorType == OverrideColorType::Alignment) {
            static const std::vector<int> none;
            const AlignmentProperty* alignment = Alignment();
            colors = alignment ? &alignment->colorDatabase : &none;
        }
        if (!colors) continue;
        platform::Color colour = ResolveFragmentColor(
            *colors, fragment.colorSlotIndex, fragment.rendererLayer, Palette(), Describe(item));
        child.Configure(colour, opaque ? 1.0f : fragment.defaultAlpha);
        child.spriteRenderer->SetSortingLayerName(OutfitComponentChild::kCharacterLayer);
    }
}

void CharacterOutfit::Reverse() {
    for (size_t i = reverseComponents.size(); i-- > 0;) {
        OutfitComponent* piece = reverseComponents[i].Get();
        std::erase_if(outfitComponent, [piece](const auto& h) { return !h || h == piece; });
        ReturnPiece(piece);
    }
    reverseComponents.clear();
    const int stage = CurrentStage();
    ControllerAnimation* animation = Animation();
    for (size_t i = reverseElements.size(); i-- > 0;) {
        OutfitComponent* piece = BuildPiece(reverseElements[i], stage, true);
        if (!piece) continue;
        if (animation && !animation->LastAnimation().empty())
            piece->animator->SetTrigger(animation->LastAnimation());
        reverseComponents.emplace_back(piece);
    }
}

void CharacterOutfit::ReturnPiece(OutfitComponent* piece) {
    if (!piece) return;
    if (auto* animation = Animation()) animation->Deregister(piece->animator);
    if (auto* pool = OutfitPooling::Instance()) pool->Disable(piece);
}

void CharacterOutfit::OnCompleteSpawn() {
    for (const auto& piece : outfitComponent)
        if (piece) piece->SetAlpha(1);
}

void CharacterOutfit::Disable() {
    for (size_t i = outfitComponent.size(); i-- > 0;) ReturnPiece(outfitComponent[i].Get());
    outfitComponent.clear();
    characterOutfit.clear();
    baseCharacterOutfit.clear();
    reverseElements.clear();
    updateOutfits.clear();
    reverseComponents.clear();
    auraComponent.Reset();
    auraFloorComponent.Reset();
    auraDashComponent.Reset();
}

int CharacterOutfit::CurrentStage() const {
    // Stage looks follow the transformation controller, which comes with the transformations;
    // until then every piece is built in its base look.
    return 0;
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
