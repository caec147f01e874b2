#pragma once
// Resources by path: prefab builders that make a GameObject tree, text assets and images (sprites).
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class GameObject;
struct Sprite;

struct Prefab {
    using Builder = std::function<GameObject&(GameObject* parent)>;
    std::string path;
    Builder build;  // makes the tree under `parent` (null: a scene root) and answers its root
};

// The running engine's registry. Text assets are looked up among the registered texts first, then as
// files of the resources folder: the path itself, then with ".txt", ".json" and ".bytes" appended.
class ResourceRegistry {
public:
    void registerPrefab(std::string path, Prefab::Builder builder);
    void registerText(std::string path, std::string text);
    // Images are registered only (made in code); there is no image file lookup.
    void registerSprite(std::string path, std::shared_ptr<const Sprite> sprite);
    std::shared_ptr<const Prefab> findPrefab(std::string_view path) const;
    std::optional<std::string> findText(std::string_view path) const;
    std::shared_ptr<const Sprite> findSprite(std::string_view path) const;

private:
    std::map<std::string, std::shared_ptr<const Prefab>, std::less<>> prefabs_;
    std::map<std::string, std::string, std::less<>> texts_;
    std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> sprites_;
};

// Static access, as system code loads resources. Unknown paths answer none with a log line.
class Resources {
public:
    static std::shared_ptr<const Prefab> load(std::string_view path);
    static std::optional<std::string> loadText(std::string_view path);
    static std::shared_ptr<const Sprite> loadSprite(std::string_view path);
    // Builds the prefab under `parent`; answers null (with a log line) when the prefab is null or its builder
    // fails, in which case what the builder made under `parent` before failing is destroyed.
    static GameObject* instantiate(const std::shared_ptr<const Prefab>& prefab, GameObject* parent = nullptr);
};

}  // namespace engine
