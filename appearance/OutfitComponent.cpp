/*
 * Draws outfit pieces made of an animator and several sprite children, and lends them out from
 * pools so that they are reused instead of rebuilt. OutfitPooling keeps only free pieces in its
 * list: Get takes one out or instantiates a template, the user configures and parents it, and
 * Disable wipes it and puts it back. The one-sprite pool instead lists every object it made and
 * tells free ones by their Enabled flag. Templates have to be registered before either pool needs
 * to create an object.
 */
#include "appearance/OutfitComponent.h"

#include <algorithm>
#include <string>

#include "appearance/OutfitPiece.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Transform.h"
#include "platform/render/Animator.h"
#include "platform/render/SpriteRenderer.h"
#include "records/BasePropertyConfiguration.h"
#include "records/ColorObject.h"

namespace {

constexpr const char* kTechniqueLayer = "Technique";

platform::Color WithAlpha(platform::Color color, float alpha) {
    color.a = alpha;
    return color;
}

}  // namespace

// ---- sprite children ----------------------------------------------------------------------------

void OutfitComponentChild::Configure(platform::Color color, ItemLayer layer, float alpha) {
    // The colour is kept apart from the renderer's, so that SetColor can later change the opacity
    // without losing it.
    targetColor = color;
    spriteRenderer->color = WithAlpha(color, alpha);
    rendererLayer = layer;
}

// Each base index gets a band of 1000 orders: order 12 in base 2 becomes 2012. Bands stay apart
// only while rendererOrder is within 0 to 999.
void OutfitComponentChild::ConfigureRendererOrder(int rendererOrder, int baseIndex) {
    spriteRenderer->sortingOrder = rendererOrder + baseIndex * 1000;
}

void OutfitComponentChild::SetSortingLayer(const std::string& name) {
    // The renderer is touched only on a change, so sortingLayerName has to match what the renderer
    // really uses; setting the layer past this method would make the shortcut wrong.
    if (name == sortingLayerName) return;
    sortingLayerName = name;
    spriteRenderer->SetSortingLayerName(name);
}

// Starts from targetColor each time, so the amount replaces the previous opacity instead of
// multiplying it: 0.5 twice is still 0.5.
void OutfitComponentChild::SetColor(float alphaAmount) {
    spriteRenderer->color = WithAlpha(targetColor, alphaAmount);
}

void OutfitComponentChild::Reset() {
    targetColor = platform::Color::White();
    rendererLayer = ItemLayer::Layer1;
    spriteRenderer->color = targetColor;
    // Emptied in place: a piece given back and taken again every launch keeps its name's room.
    spriteRenderer->sprite.name.clear();
    spriteRenderer->sortingOrder = 0;
    SetSortingLayer(kCharacterLayer);
    transform->SetLocalPosition({0, 0, 0});
    transform->SetLocalRotationZ(0);
}

// ---- pieces -------------------------------------------------------------------------------------

void OutfitComponent::ResetPlacement() {
    // Only changes made through SetScale, OverrideSize or SetRotate raise these flags; a scale or
    // rotation set directly on the transform is not undone here.
    if (IsSizeOverrided) {
        transform->SetLocalScale({1, 1, 1});
        IsSizeOverrided = false;
    }
    if (isRotated) {
        transform->SetLocalRotationZ(0);
        isRotated = false;
    }
}

void OutfitComponent::Configure(std::shared_ptr<const BaseOutfitPiece> outfit,
                                const platform::AnimatorController& animation, ItemLayer layer) {
    animator->SetController(animation);
    // The type is read before the pointer is moved into the piece below; after the move it would
    // be empty. A null outfit gives type None.
    outfitType = outfit ? outfit->type : ItemType::None;
    outfitLayer = layer;
    piece = std::move(outfit);
    ResetPlacement();
}

void OutfitComponent::ConfigureTechnique(const BasePropertyConfiguration& config,
                                         const std::vector<ColorObject>& colorObject) {
    ResetPlacement();
    animator->SetController(config.animation);
    // Children and layers are paired by index up to the shorter list. Children beyond the layers
    // keep what they had, and layers beyond the children are not drawn.
    for (size_t i = 0; i < componentData.size() && i < config.fragmentLayer.size(); ++i) {
        const FragmentLayer& f = config.fragmentLayer[i];
        OutfitComponentChild& child = *componentData[i];
        child.spriteRenderer->sprite = f.Icon;
        child.spriteRenderer->sortingOrder = f.orderInLayer;
        child.SetSortingLayer(kTechniqueLayer);
        // A slot past the technique's colours is drawn white: the colours come from its owner.
        platform::Color color =
            f.colorSlotIndex >= 0 && f.colorSlotIndex < static_cast<int>(colorObject.size())
                ? colorObject[f.colorSlotIndex].GetColorByIndex(f.rendererLayer)
                : platform::Color::White();
        // Stored as well as shown, so that a later SetAlpha fades from the technique's colour.
        child.targetColor = color;
        child.rendererLayer = f.rendererLayer;
        child.spriteRenderer->color = color;
    }
}

void OutfitComponent::SetParent(platform::Transform* target) {
    transform->SetParent(target, false);
}

void OutfitComponent::SetScale(platform::Vector3 scale) {
    transform->SetLocalScale(scale);
    IsSizeOverrided = true;
}

void OutfitComponent::SetRotate(platform::Vector3 rotation) {
    // About the screen axis in the world: an effect keeps its aim whatever holds it.
    transform->SetRotationZ(rotation.z);
    isRotated = true;
}

// Growth is linear, 2% per level at rate 1: level 10 gives 0.02 * 10 + 1 = 1.2, and level 0 gives
// normal size.
void OutfitComponent::OverrideSize(float upgradeLevel, float rate) {
    float s = rate * 0.02f * upgradeLevel + 1;
    transform->SetLocalScale({s, s, 0});
    IsSizeOverrided = true;
}

void OutfitComponent::SetAlpha(float amount) {
    for (auto* child : componentData) child->SetColor(amount);
}

bool OutfitComponent::Active() const {
    return gameObject->ActiveSelf();
}

void OutfitComponent::Active(bool arg) {
    gameObject->SetActive(arg);
}

void OutfitComponent::ClearSprites() {
    for (auto* child : componentData) child->spriteRenderer->sprite = {};
}

// ---- the world pool -----------------------------------------------------------------------------

platform::EngineHandle<OutfitPooling> OutfitPooling::instance;

OutfitPooling* OutfitPooling::Instance() {
    if (!instance) instance = platform::GameObject::FindObjectOfType<OutfitPooling>();
    return instance.Get();
}

// Both the registration and the pool's template list build their names here, so the two match.
std::string OutfitPooling::TemplateName(int childCount) {
    return "Outfit Piece " + std::to_string(childCount);
}

void OutfitPooling::RegisterTemplates() {
    for (int count = 1; count <= kLargestPiece; ++count) {
        // The count is captured by value because the builder can run after the loop has moved on.
        platform::Resources::Register(TemplateName(count), [count](platform::GameObject& root) {
            auto* piece = root.AddComponent<OutfitComponent>();
            piece->Id = count;
            piece->animator = root.AddComponent<platform::Animator>();
            for (int c = 0; c < count; ++c) {
                auto* object =
                    platform::GameObject::Create("Sprite " + std::to_string(c), &root.transform);
                auto* child = object->AddComponent<OutfitComponentChild>();
                child->spriteRenderer = object->AddComponent<platform::SpriteRenderer>();
                child->spriteRenderer->SetSortingLayerName(OutfitComponentChild::kCharacterLayer);
                piece->componentData.push_back(child);
            }
        });
    }
}

OutfitPooling* OutfitPooling::Create(platform::Transform* parent) {
    auto* pool =
        platform::GameObject::Create("Outfit Pooling", parent)->AddComponent<OutfitPooling>();
    for (int count = 1; count <= kLargestPiece; ++count)
        pool->templates.push_back({count, TemplateName(count)});
    return pool;
}

// Searches the free pieces for an exact child count, newest first, and creates one only when none
// fits. The piece leaves the list while it is in use and comes back through Disable. The caller
// gets null when no template has that count.
OutfitComponent* OutfitPooling::Get(int childCount) {
    OutfitComponent* found = nullptr;
    // Going backwards keeps the remaining indexes right when a dead entry is erased.
    for (size_t i = componentDatabase.size(); i-- > 0;) {
        OutfitComponent* candidate = componentDatabase[i].Get();
        if (!candidate) {
            // Destroyed with a fighter that held it: nothing to hand out.
            componentDatabase.erase(componentDatabase.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (!candidate->Initialized && candidate->Id == childCount) {
            found = candidate;
            componentDatabase.erase(componentDatabase.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    if (!found) {
        const platform::Template* source = nullptr;
        for (const auto& t : templates)
            if (t.Id == childCount) {
                source = platform::Resources::Load(t.source.name);
                break;
            }
        platform::GameObject* object =
            source ? platform::GameObject::Instantiate(*source, parent ? parent : transform)
                   : nullptr;
        found = object ? object->GetComponent<OutfitComponent>() : nullptr;
        if (!found) {
            platform::Log::Warning("outfit pool: no piece template with ", childCount,
                                   " sprite children; the item is not shown");
            return nullptr;
        }
    }
    found->Initialized = true;
    found->animator->SetEnabled(true);
    found->gameObject->SetActive(true);
    // Only the position is reset here; a scale or rotation left by the last user is undone when
    // the piece is configured.
    found->transform->SetLocalPosition({0, 0, 0});
    return found;
}

void OutfitPooling::Disable(OutfitComponent* component) {
    // A piece given back twice would be handed to two users.
    if (!component || !component->Initialized) return;
    component->Initialized = false;
    component->animator->SetEnabled(false);
    component->gameObject->SetActive(false);
    // A returned piece shows nothing of its last user: the next one may be a fighter's piece
    // after a technique's.
    for (auto* child : component->componentData) child->Reset();
    // Lets go of the shared outfit piece, so an idle pooled object does not keep it alive.
    component->piece.reset();
    component->transform->SetParent(parent ? parent : transform, false);
    componentDatabase.emplace_back(component);
}

// ---- one-sprite objects -------------------------------------------------------------------------

void SimpleOutfitComponent::Configure(const platform::AnimatorController& controller) {
    animator->SetController(controller);
    // This flag is what marks the object as taken; the pool's Get leaves it alone.
    Enabled = true;
    gameObject->SetActive(true);
}

void SimpleOutfitComponent::SetPosition(platform::Vector2 pos) {
    // Keeps the current depth, since only x and y are given.
    transform->SetLocalPosition({pos.x, pos.y, transform->LocalPosition().z});
}

void SimpleOutfitComponent::SetParent(platform::Transform* target) {
    transform->SetParent(target, false);
}

platform::EngineHandle<SimpleOutfitComponentPooling> SimpleOutfitComponentPooling::instance;

SimpleOutfitComponentPooling* SimpleOutfitComponentPooling::Instance() {
    if (!instance)
        instance = platform::GameObject::FindObjectOfType<SimpleOutfitComponentPooling>();
    return instance.Get();
}

void SimpleOutfitComponentPooling::RegisterTemplate() {
    platform::Resources::Register(kTemplateName, [](platform::GameObject& root) {
        auto* component = root.AddComponent<SimpleOutfitComponent>();
        component->spriteRenderer = root.AddComponent<platform::SpriteRenderer>();
        component->spriteRenderer->SetSortingLayerName(OutfitComponentChild::kCharacterLayer);
        component->animator = root.AddComponent<platform::Animator>();
    });
}

// Hands out the first object that is not Enabled, without marking it. Configure has to follow
// before the next Get, or both calls return the same object.
SimpleOutfitComponent* SimpleOutfitComponentPooling::Get() {
    for (const auto& handle : components)
        if (SimpleOutfitComponent* c = handle.Get(); c && !c->Enabled) return c;
    const platform::Template* source = platform::Resources::Load(templateObject.name);
    platform::GameObject* object =
        source ? platform::GameObject::Instantiate(*source, content ? content : transform)
               : nullptr;
    SimpleOutfitComponent* made = object ? object->GetComponent<SimpleOutfitComponent>() : nullptr;
    if (!made) {
        platform::Log::Warning("one-sprite pool: no template '", templateObject.name, "'");
        return nullptr;
    }
    // Stays listed for good, in use or not, so Disable has nothing to add back.
    components.emplace_back(made);
    return made;
}

void SimpleOutfitComponentPooling::Disable(const std::vector<SimpleOutfitComponent*>& list) {
    for (auto* component : list) Disable(component);
}

// Clearing Enabled frees the object for the next Get. Giving it back twice adds no second entry,
// as the list is not touched.
void SimpleOutfitComponentPooling::Disable(SimpleOutfitComponent* component) {
    if (!component) return;
    component->Enabled = false;
    component->gameObject->SetActive(false);
    component->transform->SetParent(content ? content : transform, false);
}

// Applies the configured order once at start; a later change to layer has no effect on the
// renderer by itself.
void ConfigureLayer::Start() {
    if (renderer) renderer->sortingOrder = layer;
}
