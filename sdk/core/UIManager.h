#pragma once
// What the screen and popup managers have in common: one instance per process, made on first use from
// the manager's resource and kept across scene loads; the canvas and its default sorting order; the
// element templates and the lookups by element type over the stack, the cache and the elements found
// under `parent`.
//
// A manager derives as `class M : public UIManager<M, Element>` and names its own lists for these steps:
// kResourcePath, kLogHead ("mysdk: Screen " or "mysdk: popup "), and member pointers kTemplates, kStack,
// kCache and kExisting. Its creation step sets `instance_`.
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/ui/Canvas.h"
#include "sdk/core/UIStack.h"

namespace GamePlugins {

template <typename Manager, typename Element>
class UIManager : public engine::Component {
public:
    using ElementList = std::vector<engine::Weak<Element>>;

    engine::Weak<engine::Canvas> canvas;
    engine::Weak<engine::GameObject> parent;  // its children are the elements
    int defaultSortingOrder = 0;

    // The manager, made from its resource when none exists; null (with a log line) when the resource is
    // missing or carries no manager.
    static Manager* Instance();
    // The manager, or null; never makes one.
    static Manager* CheckInstance() { return instance_.get(); }

    void onDestroy() override {
        if (instance_.get() == &self()) instance_.reset();
    }

    void SetSortingOrder(int order) {
        if (canvas) canvas->setSortingOrder(order);
    }
    void ResetOrder() { SetSortingOrder(defaultSortingOrder); }

    // Whether the top element is a T.
    template <typename T>
    bool CheckStack() {
        return IsOfType<T>(uistack::top(*(self().*Manager::kStack)));
    }

    // Builds the prefab at `path` as a scene root named "[" + path + "]", kept across scene loads, and
    // answers its T; null (and nothing left in the scene) when the prefab is missing or carries no T.
    template <typename T>
    static T* LoadResource(std::string_view path) {
        return uistack::loadResource<T>(path);
    }

    template <typename T>
    void addTemplate(std::shared_ptr<const engine::Prefab> prefab) {
        (self().*Manager::kTemplates).push_back({std::type_index(typeid(T)), std::move(prefab)});
    }

    template <typename T>
    static bool IsOfType(const Element* element) {
        return dynamic_cast<const T*>(element) != nullptr;
    }
    // The first live T of `list`.
    template <typename T>
    static T* Contains(const ElementList& list) {
        return uistack::firstOfType<T>(list);
    }
    // A T among the elements found under `parent`.
    template <typename T>
    T* CheckExistScreen() const {
        return Contains<T>(self().*Manager::kExisting);
    }
    // The template of T, or null.
    template <typename T>
    std::shared_ptr<const engine::Prefab> CheckInstanceScreenPrebab() const {
        return uistack::templateFor<T>(self().*Manager::kTemplates);
    }
    // A new T built from its template under `parent`; null (with a log line) when there is no template or
    // what it builds carries no T.
    template <typename T>
    T* CreateNewInstance() {
        return uistack::instantiate<T>(self().*Manager::kTemplates, parent.get(), Manager::kLogHead);
    }
    // A T of this manager's (on its stack, in its cache, among the elements found under `parent`), else a
    // new one from its template; null when there is none of these.
    template <typename T>
    T* FindOrCreate() {
        T* found = Contains<T>(*(self().*Manager::kStack));
        if (!found) found = Contains<T>(self().*Manager::kCache);
        if (!found) found = CheckExistScreen<T>();
        if (!found) found = CreateNewInstance<T>();
        return found;
    }

protected:
    static inline engine::Weak<Manager> instance_;

private:
    Manager& self() { return static_cast<Manager&>(*this); }
    const Manager& self() const { return static_cast<const Manager&>(*this); }

    static inline bool loading_ = false;
};

template <typename Manager, typename Element>
Manager* UIManager<Manager, Element>::Instance() {
    if (instance_) return instance_.get();
    // Elements built with the manager ask for it while it is being made: they get none, not a second one.
    if (loading_) return nullptr;
    loading_ = true;
    Manager* loaded = LoadResource<Manager>(Manager::kResourcePath);
    loading_ = false;
    if (loaded && !instance_) {
        engine::Log::error(std::string("mysdk: the resource ") + Manager::kResourcePath + " did not start its manager");
        engine::destroy(loaded->gameObject());
    }
    return instance_.get();
}

}  // namespace GamePlugins
