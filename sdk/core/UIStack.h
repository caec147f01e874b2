#pragma once
// The stacks of the screen and popup managers: weak handles, bottom first, the top at the back. A handle
// whose object was freed without going through the framework answers null and is dropped on the next
// read, so no stack ever hands out a dead element.
#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"

namespace GamePlugins {

template <typename T>
using UIStack = std::vector<engine::Weak<T>>;

// A screen or popup prefab together with the screen or popup type its root carries.
struct UITemplate {
    std::type_index type;
    std::shared_ptr<const engine::Prefab> prefab;
};

namespace uistack {

inline void log(std::string_view text) { engine::Log::debug(text); }
inline const char* boolText(bool value) { return value ? "True" : "False"; }

// Builds the prefab at `path` as a scene root named "[" + path + "]" and keeps it across scene loads;
// null (with a log line) when there is no such prefab or it fails to build.
engine::GameObject* loadRoot(std::string_view path);

template <typename T>
void prune(std::vector<engine::Weak<T>>& list) {
    std::erase_if(list, [](const engine::Weak<T>& e) { return !e.alive(); });
}

template <typename T>
bool holds(const std::vector<engine::Weak<T>>& list, const T* element) {
    return std::any_of(list.begin(), list.end(), [&](const engine::Weak<T>& e) { return e.get() == element; });
}

// Takes `element` out of the list; the others keep their order.
template <typename T>
void remove(std::vector<engine::Weak<T>>& list, const T* element) {
    std::erase_if(list, [&](const engine::Weak<T>& e) { return e.get() == element || !e.alive(); });
}

template <typename T>
T* top(std::vector<engine::Weak<T>>& list) {
    prune(list);
    return list.empty() ? nullptr : list.back().get();
}

// The component T on the root built from the prefab at `path`; the root is destroyed again (with an
// error line) when it carries none.
template <typename T>
T* loadResource(std::string_view path) {
    engine::GameObject* root = loadRoot(path);
    if (!root) return nullptr;
    if (T* found = root->getComponent<T>()) return found;
    engine::Log::error("mysdk: the resource " + std::string(path) + " carries no " + typeid(T).name());
    engine::destroy(*root);
    return nullptr;
}

// The first element of `list` that is a T.
template <typename T, typename Base>
T* firstOfType(const std::vector<engine::Weak<Base>>& list) {
    for (const auto& e : list)
        if (auto* t = dynamic_cast<T*>(e.get())) return t;
    return nullptr;
}

// Puts away an element that left its stack: a cached one is kept hidden in `cache` (once: a second time
// only logs "cache follow err"; `cache` is null without a manager), any other is destroyed.
template <typename T>
void putAway(T& element, std::vector<engine::Weak<T>>* cache, std::string_view logHead) {
    if (!element.isCache) {
        // Off the stack and not cached, nothing would ever find it again: it goes, active or not.
        engine::destroy(element.gameObject());
        return;
    }
    element.gameObject().setActive(false);
    if (!cache) return;
    prune(*cache);
    if (holds(*cache, &element))
        log(std::string(logHead) + "Destroy " + element.name() + ", cache follow err");
    else
        cache->push_back(engine::Weak<T>(&element));
}

template <typename T>
std::shared_ptr<const engine::Prefab> templateFor(const std::vector<UITemplate>& templates) {
    for (const auto& t : templates)
        if (t.type == std::type_index(typeid(T)) && t.prefab) return t.prefab;
    return nullptr;
}

// A new T built under `parent` from its template; null with a log line when there is no template or the
// built root carries no T (then it is destroyed again). `logHead` is "mysdk: Screen " or "mysdk: popup ".
template <typename T>
T* instantiate(const std::vector<UITemplate>& templates, engine::GameObject* parent, std::string_view logHead) {
    auto prefab = templateFor<T>(templates);
    if (!prefab) {
        engine::Log::warning(std::string(logHead) + "no template for " + typeid(T).name());
        return nullptr;
    }
    engine::GameObject* made = engine::Resources::instantiate(prefab, parent);
    if (!made) return nullptr;
    if (T* element = made->getComponent<T>()) return element;
    engine::Log::error(std::string(logHead) + "template " + prefab->path + " carries no " + typeid(T).name());
    engine::destroy(*made);
    return nullptr;
}

}  // namespace uistack

// Moves `element` to the top of `stack` and in front of every other element of it: its sibling index goes
// to just above the highest of the others, which keep their relative order. Sort orders are sibling
// indexes, read live (see UIElement::SortOrder). `logHead` is "mysdk: Screen " or "mysdk: popup ".
template <typename T>
void MoveElementToTopStack(UIStack<T>& stack, T& element, std::string_view logHead) {
    uistack::log(std::string(logHead) + "MoveElementToTopStack " + element.name() +
                 ", order=" + std::to_string(element.SortOrder()));
    uistack::prune(stack);
    if (!uistack::holds(stack, &element)) return;
    T* highest = nullptr;
    UIStack<T> others;
    for (auto& e : stack) {
        if (e.get() == &element) continue;
        if (!highest || e->SortOrder() > highest->SortOrder()) highest = e.get();
        others.push_back(e);
    }
    stack = std::move(others);
    if (highest) element.PlaceAbove(*highest);
    stack.push_back(engine::Weak<T>(&element));
}

namespace uistack {

// Puts `element` on top of `stack`: one the stack holds is moved there, in front of the others
// (MoveElementToTopStack); any other is taken out of `cache` (null: none) and pushed. Answers whether it
// was pushed.
template <typename T>
bool bringToTop(UIStack<T>& stack, std::vector<engine::Weak<T>>* cache, T& element, std::string_view logHead) {
    if (holds(stack, &element)) {
        if (top(stack) != &element) MoveElementToTopStack(stack, element, logHead);
        return false;
    }
    if (cache) remove(*cache, &element);
    stack.push_back(engine::Weak<T>(&element));
    return true;
}

}  // namespace uistack

}  // namespace GamePlugins
