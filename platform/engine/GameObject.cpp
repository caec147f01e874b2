/*
 * Builds, copies, rearranges, switches and searches the scene tree. Each object is owned by
 * exactly one list, its parent's `children_` or the engine's `roots_`, while `parent_` is a plain
 * back pointer that has to change along with the list. Whether an object is effectively active is
 * cached in `activeInHierarchy_`, so switching or moving an object pushes the new state down
 * through refreshActive, which hands the components to the engine. Edits to the tree or its
 * components also signal SceneChanges::structureChanged.
 */
#include "platform/engine/GameObject.h"

#include <algorithm>
#include <typeinfo>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneChanges.h"

namespace engine {

GameObject::GameObject(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {}

// Members are destroyed in reverse order of declaration, so components still held here are freed
// before the children.
GameObject::~GameObject() = default;

GameObject& GameObject::create(std::string name, GameObject* parent) {
    Engine& engine = Engine::get();
    std::unique_ptr<GameObject> owned(new GameObject(engine, std::move(name)));
    GameObject& ref = *owned;
    SceneChanges::structureChanged();
    if (parent) {
        ref.parent_ = parent;
        // The flag is copied without refreshActive because the new object has no components or
        // children to notify yet.
        ref.activeInHierarchy_ = parent->activeInHierarchy_;
        ref.destroyPending_ = parent->destroyPending_;  // made under a doomed parent: goes with it
        parent->children_.push_back(std::move(owned));
    } else {
        ref.activeInHierarchy_ = true;
        engine.addRoot(std::move(owned));
    }
    return ref;
}

GameObject& instantiate(const GameObject& original, GameObject* parent) {
    struct Node {
        const GameObject* source;
        size_t parentIndex;  // in the plan; unused for the first
    };
    // The plan grows while it is walked, hence the index loop. It lists parents before their
    // children: for A with children B and C, and D under B, it holds A, B, C, D with parent
    // indexes 0, 0, 0, 1, so D is created under made[1], which already exists.
    std::vector<Node> plan{{&original, 0}};
    for (size_t i = 0; i < plan.size(); ++i)
        for (const auto& child : plan[i].source->children_)
            if (!child->destroyRequested_) plan.push_back({child.get(), i});

    std::vector<GameObject*> made(plan.size(), nullptr);
    for (size_t i = 0; i < plan.size(); ++i) {
        const GameObject& source = *plan[i].source;
        GameObject& copy = GameObject::create(source.name_, i == 0 ? parent : made[plan[i].parentIndex]);
        copy.tag_ = source.tag_;
        if (i == 0) copy.setActive(false);          // no component wakes before the tree is complete
        else copy.activeSelf_ = source.activeSelf_;  // under the inactive copy: the flag alone
        for (const auto& component : source.components_) {
            if (component->destroyRequested_) continue;
            std::unique_ptr<Component> cloned = component->clone();
            if (!cloned) continue;
            cloned->enabled_ = component->enabled_;
            // attach does not set these flags as addComponent does, so they are carried over here.
            // A clone of another class may have different hooks and keeps its own values.
            if (typeid(*cloned) == typeid(*component)) {  // the same class: the same hooks
                cloned->runsUpdate_ = component->runsUpdate_;
                cloned->runsLateUpdate_ = component->runsLateUpdate_;
            }
            copy.attach(std::move(cloned));
        }
        made[i] = &copy;
    }
    // For an inactive original this returns at once and nothing wakes.
    made[0]->setActive(original.activeSelf_);
    return *made[0];
}

GameObject* GameObject::root() {
    GameObject* g = this;
    while (g->parent_) g = g->parent_;
    return g;
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    SceneChanges::structureChanged();
    // A root counts as having an active parent.
    refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

// Recomputes the effective state from the parent's and this object's own flag. When it is
// unchanged the walk stops, since everything below depends on this object only through that value.
void GameObject::refreshActive(bool parentActive) {
    const bool now = parentActive && activeSelf_;
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // Hooks may add components or children: walk copies.
    std::vector<Component*> components;
    for (auto& c : components_) components.push_back(c.get());
    std::vector<GameObject*> kids = children();
    for (Component* c : components) {
        if (now) {
            engine_->activate(*c);
        } else {
            engine_->deactivate(*c);
            engine_->stopRoutinesOf(*c);
        }
    }
    // The field is read again instead of `now`, because a hook run above may have switched this
    // object meanwhile.
    for (GameObject* child : kids) child->refreshActive(activeInHierarchy_);
}

std::vector<GameObject*> GameObject::children() const {
    std::vector<GameObject*> out;
    out.reserve(children_.size());
    for (const auto& c : children_) out.push_back(c.get());
    return out;
}

bool GameObject::isChildOf(const GameObject& ancestor) const {
    // Starts at the parent, so an object is not a child of itself; setParent tests that case
    // separately.
    for (const GameObject* g = parent_; g; g = g->parent_)
        if (g == &ancestor) return true;
    return false;
}

void GameObject::setParent(GameObject* parent, int index) {
    if (parent == this || (parent && parent->isChildOf(*this))) {
        Log::error("Cannot make '" + name_ + "' a child of itself or of its own descendant");
        return;
    }
    if (freeing_) {
        Log::error("Cannot move '" + name_ + "': it is being destroyed");
        return;
    }
    if (parent == parent_) {
        if (index >= 0) setSiblingIndex(index);
        return;
    }
    std::unique_ptr<GameObject> owned = engine_->detach(*this);
    if (!owned) return;
    auto& siblings = parent ? parent->children_ : engine_->roots_;
    // A negative or too large index means the end: with three siblings, -1 and 5 both give 3,
    // while 1 inserts before the second.
    const size_t at = index < 0 || static_cast<size_t>(index) > siblings.size() ? siblings.size()
                                                                               : static_cast<size_t>(index);
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(at), std::move(owned));
    parent_ = parent;
    SceneChanges::structureChanged();
    // Moved out from under a destroyed object it survives; moved under one it goes with it.
    engine_->refreshDestroyPending(*this, parent && parent->destroyPending_);
    // Comes last, so hooks run by the switch see the object in its new place.
    refreshActive(parent ? parent->activeInHierarchy_ : true);
}

// Takes the first match at each level and never backtracks: if two children are named "A" and only
// the second has a "B", "A/B" gives null. A trailing slash is ignored, and an empty path gives
// null.
GameObject* GameObject::findChild(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (const auto& c : at->children_)
            if (c->name_ == part) {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return at == this ? nullptr : const_cast<GameObject*>(at);
}

int GameObject::siblingIndex() const {
    const auto& siblings = parent_ ? parent_->children_ : engine_->roots_;
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) return static_cast<int>(i);
    return -1;
}

void GameObject::setSiblingIndex(int index) {
    auto& siblings = parent_ ? parent_->children_ : engine_->roots_;
    const int current = siblingIndex();
    if (current < 0) return;
    SceneChanges::structureChanged();
    // The pointer is taken out first, so the erase drops an empty entry and not the object.
    // `index` counts positions after that removal: moving A to 1 in A, B, C gives B, A, C.
    std::unique_ptr<GameObject> owned = std::move(siblings[static_cast<size_t>(current)]);
    siblings.erase(siblings.begin() + current);
    const size_t at = index < 0 || static_cast<size_t>(index) > siblings.size() ? siblings.size()
                                                                               : static_cast<size_t>(index);
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(at), std::move(owned));
}

// The owner and flags are set before the engine learns of the component, since activation may run
// hooks that use them. On an inactive object the component is only registered; refreshActive
// activates it later.
void GameObject::attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.gameObject_ = this;
    c.kinds_ = c.componentKinds();
    c.destroyPending_ = destroyPending_;
    SceneChanges::structureChanged();
    components_.push_back(std::move(component));
    engine_->registerComponent(c);
    if (activeInHierarchy_) engine_->activate(c);
}

GameObject* GameObject::find(std::string_view name) {
    std::vector<GameObject*> todo;
    for (GameObject* r : Engine::get().roots())
        if (r->activeInHierarchy_) todo.push_back(r);
    // Depth first, in sibling order.
    std::reverse(todo.begin(), todo.end());
    // The list is a stack popped from the back, so children are pushed last to first. Skipping an
    // inactive object skips its whole subtree, which is inactive too.
    while (!todo.empty()) {
        GameObject* g = todo.back();
        todo.pop_back();
        if (g->name_ == name && !g->destroyPending_) return g;
        for (auto it = g->children_.rbegin(); it != g->children_.rend(); ++it)
            if ((*it)->activeInHierarchy_) todo.push_back(it->get());
    }
    return nullptr;
}

std::vector<GameObject*> GameObject::findGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    std::vector<GameObject*> todo;
    auto rootsList = Engine::get().roots();
    for (auto it = rootsList.rbegin(); it != rootsList.rend(); ++it)
        if ((*it)->activeInHierarchy_) todo.push_back(*it);
    while (!todo.empty()) {
        GameObject* g = todo.back();
        todo.pop_back();
        // An object awaiting destruction is left out, but its children are still visited and
        // judged by their own flags.
        if (g->tag_ == tag && !g->destroyPending_) out.push_back(g);
        for (auto it = g->children_.rbegin(); it != g->children_.rend(); ++it)
            if ((*it)->activeInHierarchy_) todo.push_back(it->get());
    }
    return out;
}

void destroy(GameObject& object) { object.engine_->markDestroy(object); }

void dontDestroyOnLoad(GameObject& object) { object.root()->surviveSceneLoad_ = true; }

}  // namespace engine
