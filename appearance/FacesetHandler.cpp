/*
 * Builds a portrait from pooled UI images and swaps some of them as the movement state changes.
 * ConfigureFaceset empties the portrait, draws the idle images of the enabled looks and records
 * the looks that vary with movement; UpdateFaceset later replaces the images of the recorded looks
 * and adds the scene's extra ones. Both go through Insert, which keeps componentData in ascending
 * rank, and end with Restack, which carries that order over to the siblings. ConfigureFaceset has
 * to run first, since UpdateFaceset swaps only what it recorded.
 */
#include "appearance/FacesetHandler.h"

#include <string>

#include "appearance/OutfitColor.h"
#include "appearance/OutfitDatabase.h"
#include "appearance/OutfitPoolingUI.h"
#include "core/StaticComponents.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "records/ColorObject.h"
#include "records/InventoryElement.h"

namespace {

// The empty list is static so that the returned reference outlives the call. Without a hub every
// palette position is out of range, so the images are drawn white.
const std::vector<ColorObject>& Palette() {
    static const std::vector<ColorObject> none;
    auto* hub = StaticComponents::instance.Get();
    return hub ? hub->colorDatabase : none;
}

}  // namespace

// Dropping facesetData also lets go of the looks it keeps alive. Without a pool manager the
// handles are still dropped.
void FacesetHandler::Clear() {
    facesetData.clear();
    OutfitPoolingUIManager* manager = OutfitPoolingUIManager::Instance();
    for (size_t i = componentData.size(); i-- > 0;)
        if (manager) manager->DisableComponent(componentData[i].Get());
    componentData.clear();
}

// Scans from the end for the last image of strictly lower rank and answers the place after it, or
// 0 when there is none. With ranks 1, 3, 5, a new 3 gets index 1, ahead of the 3 already there.
// Destroyed images are passed over.
int FacesetHandler::GetComponentIndex(int relevance) const {
    for (size_t i = componentData.size(); i-- > 0;)
        if (componentData[i] && componentData[i]->relevance < relevance)
            return static_cast<int>(i) + 1;
    return 0;
}

void FacesetHandler::Insert(OutfitComponentUI* image) {
    int at = GetComponentIndex(image->relevance);
    componentData.insert(componentData.begin() + at, platform::Handle<OutfitComponentUI>(image));
}

void FacesetHandler::AddImages(const FragmentUIElement& element, const OutfitPiece& look,
                               const std::vector<int>& colors, ItemType type) {
    OutfitPoolingUIManager* manager = OutfitPoolingUIManager::Instance();
    if (!manager) return;
    for (const FragmentUI& f : element.data) {
        // A fragment index outside the look costs only its own image; the rest are still drawn.
        if (f.fragmentIndex < 0 || f.fragmentIndex >= static_cast<int>(look.fragmentData.size()))
            continue;
        const ItemFragment& fragment = look.fragmentData[f.fragmentIndex];
        platform::Color color =
            ResolveFragmentColorLazily(colors, fragment.colorSlotIndex, fragment.rendererLayer,
                                       Palette(), [&] { return "face of " + ItemTypeName(type); });
        OutfitComponentUI* image = manager->Get(content ? content : transform);
        if (!image) continue;
        image->Configure(fragment, f.rectData, f.icon, color, type, ItemLayer::Layer1);
        Insert(image);
    }
}

void FacesetHandler::DisableFaceElement(ItemType type) {
    OutfitPoolingUIManager* manager = OutfitPoolingUIManager::Instance();
    // Walks backwards so that an erase leaves the indexes still to visit unchanged. Entries whose
    // image was destroyed pass the test below and are erased too.
    for (size_t i = componentData.size(); i-- > 0;) {
        OutfitComponentUI* image = componentData[i].Get();
        if (image && (image->Type != type || image->Layer != ItemLayer::Layer1)) continue;
        // Out of the portrait's list before it goes back: another drawing may take it next.
        componentData.erase(componentData.begin() + static_cast<std::ptrdiff_t>(i));
        if (image && manager) manager->DisableComponent(image);
    }
}

// Moving each image to the end in list order leaves the siblings in that same order, whatever it
// was before.
void FacesetHandler::Restack() {
    for (const auto& image : componentData)
        if (image) image->transform->SetAsLastSibling();
}

void FacesetHandler::ConfigureFaceset(const std::vector<OutfitData>& characterOutfit,
                                      int targetTransformation) {
    Clear();
    for (const OutfitData& d : characterOutfit) {
        const OutfitPiece* look = d.GetOufit(targetTransformation);
        if (!look || !look->facesetSettings.enabled) continue;
        const FragmentUIElement* idle = look->facesetSettings.Get(Movement::Idle);
        if (!idle) continue;
        // A look without idle images was skipped above, so it is not recorded and later movements
        // do not show it either.
        if (look->facesetSettings.overrideOnMovement)
            facesetData.emplace_back(d.piece->type, d.piece, look, d.colorDatabase);
        AddImages(*idle, *look, d.ColorDatabase(), d.piece->type);
    }
    Restack();
}

void FacesetHandler::UpdateFaceset(Movement movement) {
    for (const Faceset& r : facesetData) {
        const FragmentUIElement* element = r.Piece->facesetSettings.Get(movement);
        // A look with no images for this movement keeps the ones it shows now.
        if (!element) continue;
        DisableFaceElement(r.Type);
        AddImages(*element, *r.Piece, *r.ColorData, r.Type);
    }
    FacesetManager* extras = FacesetManager::Instance();
    const AdditionalFacesetData* extra = extras ? extras->Get(movement) : nullptr;
    OutfitPoolingUIManager* manager = OutfitPoolingUIManager::Instance();
    if (extra && manager) {
        for (const AdditionalFacesetElement& x : extra->data) {
            OutfitComponentUI* image = manager->Get(content ? content : transform);
            if (!image) continue;
            image->Configure(x.type, x.order, x.color, x.rectData, x.icon);
            Insert(image);
        }
    }
    Restack();
}

platform::EngineHandle<FacesetManager> FacesetManager::instance;

FacesetManager* FacesetManager::Instance() {
    if (!instance) instance = platform::GameObject::FindObjectOfType<FacesetManager>(true);
    return instance.Get();
}

const AdditionalFacesetData* FacesetManager::Get(Movement type) const {
    for (const auto& entry : elementData)
        if (entry.type == type) return &entry;
    return nullptr;
}
