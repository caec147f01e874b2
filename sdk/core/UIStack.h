#pragma once
// The stacks of the screen and popup managers: weak handles, bottom first, the top at the back. A handle
// whose object was freed without going through the framework answers null and is dropped on the next
// read, so no stack ever hands out a dead element.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/Object.h"

namespace engine {
class GameObject;
}

namespace GamePlugins {

template <typename T>
using UIStack = std::vector<engine::Weak<T>>;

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

}  // namespace uistack

// Moves `element` to the top of `stack` and in front of every other element of it: its sibling index goes
// to just above the highest of the others, which keep their relative order. Sort orders are sibling
// indexes, read live (see BaseScreen::SortOrder). `logHead` is "mysdk: Screen " or "mysdk: popup ".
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

}  // namespace GamePlugins
