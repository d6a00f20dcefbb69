#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

namespace platform {

class Engine;
class Template;

// A scene object: name, active flag, tag, layer, a transform and its behaviours.
class GameObject final : public Object {
public:
    Transform transform;

    // A new empty object in the active scene (or under `parent`). Needs a live Engine.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    // Builds a template's object tree, named after the template; every creation callback of the
    // tree runs after the whole tree exists. This form keeps the template's own local placement
    // under `parent`.
    static GameObject* Instantiate(const Template& source, Transform* parent = nullptr);
    // This form places the new object at a world position and rotation.
    static GameObject* Instantiate(const Template& source, Vector3 position, float rotationZ,
                                   Transform* parent = nullptr);
    // Takes effect at the end of the frame; handles read none at once.
    static void Destroy(GameObject* object);
    static void Destroy(Behaviour* behaviour);
    // Keeps the object's root across scene loads.
    static void DontDestroyOnLoad(GameObject* object);
    // The first active object (in creation order) with a behaviour of type T, or none.
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false);
    // The first active object with this name, or none.
    static GameObject* Find(std::string_view name);

    ~GameObject() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    // Text tags besides the engine tag, tested by name; adding one twice keeps one.
    void AddTag(std::string tag);
    void RemoveTag(std::string_view tag);
    bool HasTag(std::string_view tag) const;
    const std::vector<std::string>& Tags() const { return tags_; }
    int Layer() const { return layer_; }
    // Its parts hear of a change (OnLayerChanged).
    void SetLayer(int layer);

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    // True once the object survives scene loads.
    bool IsPersistent() const;

    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    // This object's and its descendants' parts of type T, depth first in sibling order.
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Behaviour>>& Behaviours() const { return behaviours_; }

private:
    friend class Engine;
    friend class Transform;
    GameObject(Engine& engine, std::string name);

    Behaviour* Attach(std::unique_ptr<Behaviour> behaviour);
    void OnParentChanged();
    // This object and everything under it now belong to `scene`.
    void SetSceneOfTree(int scene);
    static const std::vector<std::unique_ptr<GameObject>>& AllObjects();

    Engine& engine_;
    std::string name_;
    std::string tag_ = "Untagged";
    std::vector<std::string> tags_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    int scene_ = 0;  // 0: kept across scene loads
    bool deletePending_ = false;
    std::vector<std::unique_ptr<Behaviour>> behaviours_;
};

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Behaviour, T>);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    Attach(std::move(owned));
    return raw;
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& b : behaviours_)
        if (b->IsAlive())
            if (auto* t = dynamic_cast<T*>(b.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& b : behaviours_)
        if (b->IsAlive())
            if (auto* t = dynamic_cast<T*>(b.get())) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (int i = 0; i < transform.ChildCount(); ++i) {
        GameObject* child = transform.GetChild(i)->gameObject;
        if (!child->IsAlive()) continue;
        if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_) return out;
    out = GetComponents<T>();
    for (int i = 0; i < transform.ChildCount(); ++i) {
        GameObject* child = transform.GetChild(i)->gameObject;
        if (!child->IsAlive()) continue;
        auto below = child->GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), below.begin(), below.end());
    }
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = &transform; t; t = t->Parent())
        if (T* found = t->gameObject->GetComponent<T>()) return found;
    return nullptr;
}

template <class T>
T* GameObject::FindObjectOfType(bool includeInactive) {
    for (const auto& object : AllObjects()) {
        if (!object->IsAlive() || (!includeInactive && !object->activeInHierarchy_)) continue;
        if (T* found = object->GetComponent<T>()) return found;
    }
    return nullptr;
}

template <class T>
T* Behaviour::GetComponent() const {
    return gameObject ? gameObject->GetComponent<T>() : nullptr;
}

}  // namespace platform
