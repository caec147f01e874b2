#pragma once
// GameObject: a named node of the scene tree that carries components.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace engine {

class Component;
class Engine;

namespace detail {
// `c` as a T, or null. For a class with kind bits the bits rule out every other component without a
// dynamic_cast (the per-frame lookups of layout and drawing walk many objects); the cast then runs only on
// components of that kind.
template <typename T>
T* componentAs(Component& c) {
    if constexpr (requires { T::kComponentKinds; }) {
        constexpr uint32_t kinds = T::kComponentKinds;
        if constexpr (kinds != 0)
            if ((c.cachedKinds() & kinds) != kinds) return nullptr;
    }
    return dynamic_cast<T*>(&c);
}
}  // namespace detail

class GameObject final : public Object {
public:
    // Creates an active object at the end of `parent`'s children, or as a scene root.
    static GameObject& create(std::string name, GameObject* parent = nullptr);

    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    GameObject* parent() const { return parent_; }
    GameObject* root();
    // Moves this object under `parent` (null: a scene root) at `index` among its siblings (-1: last; under
    // the parent it already has, -1 leaves it where it is). Refused with a log line when `parent` is this
    // object or one of its descendants, or while this object is being freed.
    void setParent(GameObject* parent, int index = -1);
    size_t childCount() const { return children_.size(); }
    GameObject* child(size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
    std::vector<GameObject*> children() const;
    // A child by name, or a path of names separated by '/'. Inactive children are found too.
    GameObject* findChild(std::string_view path) const;
    bool isChildOf(const GameObject& ancestor) const;

    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsFirstSibling() { setSiblingIndex(0); }
    void setAsLastSibling() { setSiblingIndex(-1); }

    bool surviveSceneLoad() const { return surviveSceneLoad_; }

    // Components. A new component is awoken at once when the object is active (and enabled at once
    // when it is enabled); it starts before the next update pass it takes part in.
    template <typename T, typename... Args>
    T& addComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        // A component whose class keeps the empty hooks is left out of those passes.
        ref.runsUpdate_ = !detail::inheritsUpdate<T>;
        ref.runsLateUpdate_ = !detail::inheritsLateUpdate<T>;
        attach(std::move(owned));
        return ref;
    }
    template <typename T>
    T* getComponent() const;
    template <typename T>
    std::vector<T*> getComponents() const;
    // Calls fn(T&) for each live component of type T on this object, without building a list.
    template <typename T, typename Fn>
    void forEachComponent(Fn&& fn) const {
        for (const auto& c : components_)
            if (auto* t = detail::componentAs<T>(*c); t && !c->destroyPending()) fn(*t);
    }
    // The first live component of type T on this object for which pred(T&) holds, or null; builds no list.
    template <typename T, typename Pred>
    T* firstComponent(Pred&& pred) const {
        for (const auto& c : components_)
            if (auto* t = detail::componentAs<T>(*c); t && !c->destroyPending() && pred(*t)) return t;
        return nullptr;
    }
    // Searches this object, then its descendants depth first. Without includeInactive only active objects
    // are searched, so an inactive object finds nothing, not even on itself.
    template <typename T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    // Searches this object, then its ancestors; without includeInactive, inactive ones are skipped.
    template <typename T>
    T* getComponentInParent(bool includeInactive = false) const;
    size_t componentCount() const { return components_.size(); }

    // The first active object with this name, searched depth first from the scene roots.
    static GameObject* find(std::string_view name);
    static std::vector<GameObject*> findGameObjectsWithTag(std::string_view tag);
    template <typename T>
    static T* findObjectOfType(bool includeInactive = false);

private:
    friend class Engine;
    friend class Component;
    friend void dontDestroyOnLoad(GameObject&);
    friend void destroy(GameObject&);
    friend void destroy(Component&);
    friend GameObject& instantiate(const GameObject&, GameObject*);

    GameObject(Engine& engine, std::string name);
    void attach(std::unique_ptr<Component> component);
    void refreshActive(bool parentActive);

    Engine* engine_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool surviveSceneLoad_ = false;
    bool destroyRequested_ = false;  // destroy() was called on this object itself
    bool freeing_ = false;           // its tree is being torn down right now
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

// Marks an object and everything under it for destruction at the end of the frame.
void destroy(GameObject& object);
// Keeps a scene root (and everything under it) alive across scene loads; a child's root is kept.
void dontDestroyOnLoad(GameObject& object);
// A copy of `original` and everything under it, made as the last child of `parent` (null: a scene root).
// Each object keeps its name, tag and active flag; each component is copied through Component::clone, in
// order, with its enabled flag, and components that cannot be copied are left out. Children and
// components destroyed on their own during this frame are left out too. The copy is built inactive and
// activated last, so its components wake once the whole tree is there. The original's tree is listed
// before anything is made, so a copy placed inside the original is not copied again.
GameObject& instantiate(const GameObject& original, GameObject* parent = nullptr);

template <typename T>
T* GameObject::getComponent() const {
    for (const auto& c : components_)
        if (auto* t = detail::componentAs<T>(*c); t && !c->destroyPending()) return t;
    return nullptr;
}

template <typename T>
std::vector<T*> GameObject::getComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (auto* t = detail::componentAs<T>(*c); t && !c->destroyPending()) out.push_back(t);
    return out;
}

template <typename T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = getComponent<T>()) return t;
    for (const auto& c : children_)
        if (auto* t = c->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <typename T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_) return out;
    for (auto* t : getComponents<T>()) out.push_back(t);
    for (const auto& c : children_)
        for (auto* t : c->getComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}

template <typename T>
T* GameObject::getComponentInParent(bool includeInactive) const {
    for (const GameObject* g = this; g; g = g->parent_) {
        if (!includeInactive && !g->activeInHierarchy_) continue;
        if (auto* t = g->getComponent<T>()) return t;
    }
    return nullptr;
}

}  // namespace engine

#include "platform/engine/Engine.h"

template <typename T>
T* engine::GameObject::findObjectOfType(bool includeInactive) {
    for (GameObject* rootObject : Engine::get().roots())
        if (T* found = rootObject->getComponentInChildren<T>(includeInactive)) return found;
    return nullptr;
}

template <typename T>
T* engine::Component::getComponent() const {
    return gameObject_ ? gameObject_->getComponent<T>() : nullptr;
}
