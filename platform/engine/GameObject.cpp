/*
 * Creates scene objects through the running engine and keeps their own state: flags, tags, layer,
 * scene id and attached parts. Changes that reach beyond one object, such as destruction, activity
 * and new parts, are recorded here and then passed to the engine. Scene ids and activity follow
 * the transform tree, so a change of parent renews both, in that order.
 */
#include "platform/engine/GameObject.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace platform {

// ---- GameObject --------------------------------------------------------------------------------

GameObject::GameObject(Engine& engine, std::string name)
    : transform(this, LifetimeToken()), engine_(engine), name_(std::move(name)) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return Engine::Require().NewObject(std::move(name), parent);
}

GameObject* GameObject::Instantiate(const Template& source, Transform* parent) {
    Engine& engine = Engine::Require();
    Engine::Batch batch(engine);
    GameObject* root = engine.NewObject(source.Name(), parent);
    source.Build(*root);
    return root;
}

GameObject* GameObject::Instantiate(const Template& source, Vector3 position, float rotationZ,
                                    Transform* parent) {
    Engine& engine = Engine::Require();
    // The batch stays open until return, past the placement below, so creation callbacks find the
    // object already at its final position and rotation.
    Engine::Batch batch(engine);
    GameObject* root = engine.NewObject(source.Name(), parent);
    source.Build(*root);
    root->transform.SetPosition(position);
    root->transform.SetRotationZ(rotationZ);
    return root;
}

void GameObject::Destroy(GameObject* object) {
    if (object && object->IsAlive()) object->engine_.MarkDestroyed(object);
}

void GameObject::Destroy(Behaviour* behaviour) {
    if (!behaviour || !behaviour->IsAlive()) return;
    Engine& engine = behaviour->gameObject->engine_;
    // Marking comes before queueing: a second Destroy of the same part stops at the check above,
    // so it is queued once.
    engine.MarkDestroyed(behaviour);
    engine.destroyBehaviours_.push_back(behaviour);
}

// Climbs to the root first, then gives scene id 0 to the whole tree, so calling this on a child
// also keeps its parents and siblings.
void GameObject::DontDestroyOnLoad(GameObject* object) {
    if (!object || !object->IsAlive()) return;
    GameObject* root = object->transform.Root()->gameObject;
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->scene_ = 0;
        for (Transform* child : o->transform.children_) stack.push_back(child->gameObject);
    }
}

bool GameObject::IsPersistent() const {
    return scene_ == 0;
}

GameObject* GameObject::Find(std::string_view name) {
    for (const auto& o : AllObjects())
        if (o->IsAlive() && o->activeInHierarchy_ && o->name_ == name) return o.get();
    return nullptr;
}

const std::vector<std::unique_ptr<GameObject>>& GameObject::AllObjects() {
    return Engine::Require().Objects();
}

void GameObject::SetLayer(int layer) {
    // Wraps into 0 to 31. The remainder of a negative number is negative in C++, hence the added
    // 32: -1 becomes 31, and 33 becomes 1.
    layer = ((layer % 32) + 32) % 32;
    if (layer == layer_) return;
    layer_ = layer;
    // By index: a part may add another.
    for (size_t i = 0; i < behaviours_.size(); ++i)
        if (behaviours_[i]->IsAlive()) behaviours_[i]->OnLayerChanged();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || !IsAlive()) return;
    activeSelf_ = active;
    Transform* parent = transform.Parent();
    // A root has no parent that could hold it inactive, so it is refreshed as if under an active
    // one.
    engine_.RefreshActive(this, parent ? parent->gameObject->activeInHierarchy_ : true);
}

void GameObject::AddTag(std::string tag) {
    if (!HasTag(tag)) tags_.push_back(std::move(tag));
}

void GameObject::RemoveTag(std::string_view tag) {
    std::erase_if(tags_, [tag](const std::string& t) { return t == tag; });
}

bool GameObject::HasTag(std::string_view tag) const {
    return std::find(tags_.begin(), tags_.end(), tag) != tags_.end();
}

Behaviour* GameObject::Attach(std::unique_ptr<Behaviour> behaviour) {
    Behaviour* b = behaviour.get();
    b->gameObject = this;
    b->transform = &transform;
    behaviours_.push_back(std::move(behaviour));
    // A part added to a destroyed object is still stored, so the caller's pointer stays valid, but
    // it is marked destroyed at once and the engine never hears of it.
    if (!IsAlive()) {
        b->Object::MarkDestroyed();
        return b;
    }
    engine_.OnAttached(b);
    return b;
}

void GameObject::OnParentChanged() {
    Transform* parent = transform.Parent();
    // A child takes the scene of its new root, while an unparented object joins the active scene.
    // Moving an object of scene 3 under a kept parent therefore makes it 0, and it remains 0 after
    // leaving that parent.
    int scene = parent ? parent->Root()->gameObject->scene_ : engine_.activeSceneId_;
    if (!parent && scene_ == 0) scene = 0;  // a kept object stays kept when unparented
    SetSceneOfTree(scene);
    engine_.RefreshActive(this, parent ? parent->gameObject->activeInHierarchy_ : true);
}

// Pools move objects between parents every frame: the walk allocates nothing.
void GameObject::SetSceneOfTree(int scene) {
    scene_ = scene;
    for (Transform* child : transform.children_) child->gameObject->SetSceneOfTree(scene);
}

}  // namespace platform
