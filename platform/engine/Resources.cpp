/*
 * Keeps prefabs, texts and sprites by path and turns prefabs into objects in the scene. The static
 * Resources calls go to the running engine's registry and add a warning when it finds nothing,
 * while the registry's own lookups miss silently. Only texts fall back to disk. Instantiating runs
 * a prefab's builder and keeps its exceptions from reaching the caller.
 */
#include "platform/engine/Resources.h"

#include <algorithm>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Files.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/Sprite.h"

namespace engine {

void ResourceRegistry::registerPrefab(std::string path, Prefab::Builder builder) {
    // `path` is copied here because the next line moves it into the key. Registering a path again
    // replaces the entry, but whoever holds the earlier prefab keeps it alive.
    auto prefab = std::make_shared<Prefab>(Prefab{path, std::move(builder)});
    prefabs_[std::move(path)] = std::move(prefab);
}

void ResourceRegistry::registerText(std::string path, std::string text) { texts_[std::move(path)] = std::move(text); }

void ResourceRegistry::registerSprite(std::string path, std::shared_ptr<const Sprite> sprite) {
    sprites_[std::move(path)] = std::move(sprite);
}

std::shared_ptr<const Sprite> ResourceRegistry::findSprite(std::string_view path) const {
    auto it = sprites_.find(path);
    return it == sprites_.end() ? nullptr : it->second;
}

std::shared_ptr<const Prefab> ResourceRegistry::findPrefab(std::string_view path) const {
    auto it = prefabs_.find(path);
    return it == prefabs_.end() ? nullptr : it->second;
}

std::optional<std::string> ResourceRegistry::findText(std::string_view path) const {
    if (auto it = texts_.find(path); it != texts_.end()) return it->second;
    const auto& folder = Engine::get().resourcesPath();
    // A leading '/' would make the join below discard the folder. The '..' test is plain text, so
    // a name like "a..b" is refused too.
    if (folder.empty() || path.empty() || path.find("..") != std::string_view::npos || path.front() == '/')
        return std::nullopt;
    for (const char* ext : {"", ".txt", ".json", ".bytes"}) {
        const auto file = folder / (std::string(path) + ext);
        // With an error code the check does not throw; a file system error counts as no file, and
        // the next extension is tried.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) continue;
        if (auto text = Files::readText(file)) return text.value();
    }
    return std::nullopt;
}

std::shared_ptr<const Prefab> Resources::load(std::string_view path) {
    auto prefab = Engine::get().resources().findPrefab(path);
    if (!prefab) Log::warning("Resources.Load: no resource at '" + std::string(path) + "'");
    return prefab;
}

std::optional<std::string> Resources::loadText(std::string_view path) {
    auto text = Engine::get().resources().findText(path);
    if (!text) Log::warning("Resources.Load: no text asset at '" + std::string(path) + "'");
    return text;
}

std::shared_ptr<const Sprite> Resources::loadSprite(std::string_view path) {
    auto sprite = Engine::get().resources().findSprite(path);
    if (!sprite) Log::warning("Resources.Load: no image at '" + std::string(path) + "'");
    return sprite;
}

GameObject* Resources::instantiate(const std::shared_ptr<const Prefab>& prefab, GameObject* parent) {
    if (!prefab || !prefab->build) {
        Log::error("Instantiate: the object to instantiate is null");
        return nullptr;
    }
    // Returns the list by value: `before` stays a snapshot while the builder adds objects, and the
    // cleanup loop walks a copy while it destroys them.
    auto siblings = [parent] { return parent ? parent->children() : Engine::get().roots(); };
    const std::vector<GameObject*> before = siblings();
    try {
        return &prefab->build(parent);
    } catch (const std::exception& e) {
        Log::error("Instantiate of '" + prefab->path + "' failed: " + e.what());
    } catch (...) {
        Log::error("Instantiate of '" + prefab->path + "' failed");
    }
    // What the builder made before it failed does not stay in the scene.
    for (GameObject* made : siblings())
        if (std::find(before.begin(), before.end(), made) == before.end()) destroy(*made);
    return nullptr;
}

}  // namespace engine
