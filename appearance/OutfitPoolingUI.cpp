/*
 * Draws outfits and art in the interface as stacks of pooled images. A drawing spot first gives
 * its old images back, then works out a colour for each fragment, takes an image from the shared
 * manager and configures it. The outfit and face drawings finish by sorting the spot's images by
 * rank. The manager keeps a handle to each image it makes and reuses those whose Enabled flag is
 * off. That flag goes on only when an image is configured, so each image taken must be configured
 * before the next is requested.
 */
#include "appearance/OutfitPoolingUI.h"

#include <algorithm>
#include <string>

#include "appearance/OutfitColor.h"
#include "appearance/OutfitDatabase.h"
#include "appearance/OutfitPiece.h"
#include "core/StaticComponents.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "records/BasePropertyConfiguration.h"
#include "records/ColorObject.h"
#include "records/InventoryElement.h"

namespace {

// Without a hub the result is a static empty list, so the returned reference stays valid either
// way.
const std::vector<ColorObject>& Palette() {
    static const std::vector<ColorObject> none;
    auto* hub = StaticComponents::instance.Get();
    return hub ? hub->colorDatabase : none;
}

std::string Describe(const InventoryElement& element) {
    return ItemTypeName(element.Type) + " " + std::to_string(element.ItemId);
}

// An art layer seen as a fragment, so that one image routine draws both.
class FragmentLayerView : public IFragment {
public:
    // Holds a reference, not a copy: the view must not outlive the layer it wraps. It is used as a
    // temporary that lasts for one Configure call.
    explicit FragmentLayerView(const FragmentLayer& layer) : layer_(layer) {}
    const platform::Sprite& Icon() const override { return layer_.Icon; }
    const CustomRectData& Rect() const override { return layer_.rect; }
    int OrderInLayer() const override { return layer_.orderInLayer; }
    int BaseIndex() const override { return layer_.baseIndex; }
    int ColorSlot() const override { return layer_.colorSlotIndex; }

private:
    const FragmentLayer& layer_;
};

}  // namespace

// ---- images -------------------------------------------------------------------------------------

void OutfitComponentUI::Show(platform::Sprite icon, platform::Color color,
                             CustomRectData placement) {
    icon_image->sprite = std::move(icon);
    icon_image->color = color;
    // Marks the image as taken, so the manager's search passes over it until Clear.
    Enabled = true;
    ConfigureRect(placement);
    if (!gameObject->ActiveSelf()) gameObject->SetActive(true);
}

void OutfitComponentUI::Configure(const IFragment& data, platform::Color color,
                                  CustomRectData offset) {
    // Folds band and fine order into one rank: order 5 in band 2 gives 5 + 2000 + 10 = 2015. An
    // order of 1000 or more would reach into the next band.
    relevance = data.OrderInLayer() + data.BaseIndex() * 1000 + 10;
    Show(data.Icon(), color, data.Rect() + offset);
}

// Rank comes from the fragment by the same formula as above, while the picture and rectangle come
// from the caller; no offset is added here.
void OutfitComponentUI::Configure(const ItemFragment& fragment, CustomRectData rectData,
                                  platform::Sprite icon, platform::Color color, ItemType type,
                                  ItemLayer layer) {
    Type = type;
    Layer = layer;
    relevance = fragment.relevance + fragment.baseIndex * 1000 + 10;
    Show(std::move(icon), color, rectData);
}

// The order is used as the rank unchanged, without the band or the added 10, so a caller mixing
// these images with fragment images must choose it on that same scale.
void OutfitComponentUI::Configure(ItemType type, int order, platform::Color color,
                                  CustomRectData rectData, platform::Sprite icon) {
    Type = type;
    relevance = order;
    Show(std::move(icon), color, rectData);
}

void OutfitComponentUI::ConfigureRect(CustomRectData data) {
    rect->anchoredPosition = data.pos;
    rect->sizeDelta = data.sizeDelta;
}

// Frees the image for reuse but leaves its parent alone; DisableComponent also moves it back under
// the pool.
void OutfitComponentUI::Clear() {
    Enabled = false;
    if (gameObject->ActiveSelf()) gameObject->SetActive(false);
}

// ---- the image pool -----------------------------------------------------------------------------

platform::EngineHandle<OutfitPoolingUIManager> OutfitPoolingUIManager::instance;

void OutfitPoolingUIManager::RegisterTemplate() {
    platform::Resources::Register(kTemplateName, [](platform::GameObject& root) {
        auto* image = root.AddComponent<OutfitComponentUI>();
        image->rect = root.AddComponent<platform::RectTransform>();
        image->icon_image = root.AddComponent<platform::Image>();
        // The drawing is a picture: a pointer goes through it to what is under it.
        image->icon_image->raycastTarget = false;
    });
}

// Looks for a manager in the scene and creates one on its own object if none is found; the result
// is cached in the handle, so the search runs again only when the handle is empty.
OutfitPoolingUIManager* OutfitPoolingUIManager::Instance() {
    if (!instance) instance = platform::GameObject::FindObjectOfType<OutfitPoolingUIManager>(true);
    if (!instance)
        instance = platform::GameObject::Create("Outfit Pooling UI Manager")
                       ->AddComponent<OutfitPoolingUIManager>();
    return instance.Get();
}

OutfitComponentUI* OutfitPoolingUIManager::Get(platform::Transform* target) {
    OutfitComponentUI* image = nullptr;
    // The first free image in creation order wins; handles that no longer give an object are
    // skipped.
    for (const auto& handle : components)
        if (OutfitComponentUI* c = handle.Get(); c && !c->Enabled) {
            image = c;
            break;
        }
    // Nothing free: build one from the template. A missing template and a template without the
    // image component end the same way, with a warning and null.
    if (!image) {
        const platform::Template* source = platform::Resources::Load(templateObject.name);
        platform::GameObject* object =
            source ? platform::GameObject::Instantiate(*source, target) : nullptr;
        image = object ? object->GetComponent<OutfitComponentUI>() : nullptr;
        if (!image) {
            platform::Log::Warning("outfit images: no template '", templateObject.name, "'");
            return nullptr;
        }
        components.emplace_back(image);
    }
    // A reused image still sits under the pool or its last parent, so it is attached to the new
    // target here.
    image->transform->SetParent(target, false);
    return image;
}

// Null is accepted because a spot's handle may have lost its object by the time the spot is
// cleared.
void OutfitPoolingUIManager::DisableComponent(OutfitComponentUI* component) {
    if (!component) return;
    component->Clear();
    component->transform->SetParent(content ? content : transform, false);
}

// ---- drawing spots ------------------------------------------------------------------------------

OutfitPoolingUI* OutfitPoolingUI::Create(const char* name, platform::RectTransform* parent,
                                         platform::Vector2 size) {
    platform::RectTransform* rect = platform::RectTransform::Create(name, parent);
    rect->sizeDelta = size;
    auto* spot = rect->gameObject->AddComponent<OutfitPoolingUI>();
    spot->content = &rect->gameObject->transform;
    return spot;
}

// Records the image in the spot's list, which is what lets Clear return it later. Null when the
// manager could supply none, and then nothing is recorded.
OutfitComponentUI* OutfitPoolingUI::Take() {
    OutfitPoolingUIManager* manager = OutfitPoolingUIManager::Instance();
    OutfitComponentUI* image = manager ? manager->Get(content ? content : transform) : nullptr;
    if (image) components.emplace_back(image);
    return image;
}

void OutfitPoolingUI::Stack() {
    // Equal ranks keep the order they were added in.
    std::stable_sort(components.begin(), components.end(), [](const auto& a, const auto& b) {
        // A handle without an object ranks as 0, so the comparison stays valid for the sort.
        return (a ? a->relevance : 0) < (b ? b->relevance : 0);
    });
    // Moving each image to the end in ascending rank leaves the siblings in rank order: ranks
    // 2015, 10 and 1010 end up as 10, 1010, 2015.
    for (const auto& image : components)
        if (image) image->transform->SetAsLastSibling();
}

void OutfitPoolingUI::Clear() {
    OutfitPoolingUIManager* manager = OutfitPoolingUIManager::Instance();
    // Walks from the back so that erasing an entry shifts no others; the test before the decrement
    // ends the loop at index 0 without the unsigned counter wrapping inside the body.
    for (size_t i = components.size(); i-- > 0;) {
        if (manager) manager->DisableComponent(components[i].Get());
        components.erase(components.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void OutfitPoolingUI::Configure(const std::vector<InventoryElement>& inventory,
                                const Database& outfitDatabase, ItemType targetItemType) {
    // Returning the old images first lets this same drawing reuse them.
    Clear();
    for (const InventoryElement& element : inventory) {
        // Base elements are looked up by type alone, in the first group of that type; others need
        // the group that matches their layer too.
        auto piece = element.originType == InventoryElementOrigin::Base
                         ? outfitDatabase.GetItem(element.Type, element.ItemId)
                         : outfitDatabase.GetItem(element.Type, element.Layer, element.ItemId);
        if (!piece) continue;
        // A piece hidden from the interface is drawn only when its own type is the one targeted.
        // ForceRefresh is then raised, and this method does not lower it again.
        if (piece->ignoreUI) {
            if (piece->type != targetItemType) continue;
            ForceRefresh = true;
        }
        const OutfitPiece* look = piece->Get(transformation);
        if (!look) continue;
        for (const ItemFragment& fragment : look->fragmentData) {
            if (fragment.ignoreUI) continue;
            const std::vector<int>* colors = &element.ColorData;
            if (fragment.overrideColorType == OverrideColorType::basedOnAnotherElement) {
                // The colours of the element of the referenced slot in the outfit drawn (the
                // selected slot's outfit in every menu); its own when the outfit has none.
                const PaintElementReference& ref = fragment.paintElementReference;
                // The first element matching both type and layer wins. Only the colour list is
                // swapped: the slot index and renderer layer used below remain the fragment's own.
                for (const InventoryElement& other : inventory)
                    if (other.Type == ref.type && other.Layer == ref.layer) {
                        colors = &other.ColorData;
                        break;
                    }
            }
            platform::Color color =
                ResolveFragmentColor(*colors, fragment.colorSlotIndex, fragment.rendererLayer,
                                     Palette(), Describe(element));
            if (OutfitComponentUI* image = Take()) image->Configure(fragment, color, offset);
        }
    }
    // Ranking waits until every piece is added, because fragments of different pieces can
    // interleave: one piece may have a fragment behind another piece and one in front of it.
    Stack();
}

// Draws the face portrait from the idle images of each look, whatever the movement state. Unlike
// the full outfit drawing, it looks pieces up by type alone, uses each element's own colours
// without following paint references, and does not apply the spot's offset.
void OutfitPoolingUI::ConfigureFaceset(const std::vector<InventoryElement>& inventory,
                                       const Database& outfitDatabase, ItemType targetItemType) {
    Clear();
    for (const InventoryElement& element : inventory) {
        auto piece = outfitDatabase.GetItem(element.Type, element.ItemId);
        if (!piece) continue;
        if (piece->ignoreUI && piece->type != targetItemType) continue;
        const OutfitPiece* look = piece->Get(transformation);
        if (!look || !look->facesetSettings.enabled) continue;
        const FragmentUIElement* idle = look->facesetSettings.Get(Movement::Idle);
        if (!idle) continue;
        for (const FragmentUI& f : idle->data) {
            // The index is authored data, so one outside the look's fragments drops that image
            // instead of reading past the list.
            if (f.fragmentIndex < 0 ||
                f.fragmentIndex >= static_cast<int>(look->fragmentData.size()))
                continue;
            const ItemFragment& fragment = look->fragmentData[f.fragmentIndex];
            platform::Color color =
                ResolveFragmentColor(element.ColorData, fragment.colorSlotIndex,
                                     fragment.rendererLayer, Palette(), Describe(element));
            if (OutfitComponentUI* image = Take())
                image->Configure(fragment, f.rectData, f.icon, color, element.Type,
                                 ItemLayer::Layer1);
        }
    }
    Stack();
}

// Draws one piece of art with the colour list given. Stack is not called here, so the ranks are
// stored on the images but do not rearrange them.
void OutfitPoolingUI::Configure(const BasePropertyConfiguration& data,
                                const std::vector<int>& colorData) {
    Clear();
    for (const FragmentLayer& f : data.fragmentLayer) {
        platform::Color color = ResolveFragmentColor(colorData, f.colorSlotIndex, f.rendererLayer,
                                                     Palette(), "art " + std::to_string(data.id));
        if (OutfitComponentUI* image = Take())
            image->Configure(FragmentLayerView(f), color, offset);
    }
}
