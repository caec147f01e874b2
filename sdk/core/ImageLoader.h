#pragma once
// Images by address, kept in a file cache: each picture is fetched from the network once and read from
// the device afterwards. Downloads and cache reads run one at a time in arrival order (also requests made
// inside a result callback, which wait behind those already waiting). A scene component; the first live
// one is Instance() and the static operations go through it (without one a call is logged and dropped).
// Main thread only.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Texture.h"
#include "platform/engine/ui/Sprite.h"

namespace mygame::sdk {

// The result of an image request: the texture, or null when there is none.
using onLoadImageTexture = std::function<void(std::shared_ptr<const engine::Texture2D>)>;
using onLoadSprite = std::function<void(engine::SpritePtr)>;

// A request that waits for the running one to end.
struct Object4Imageloadder {
    int type = 0;  // 0: answered through a texture callback (the only kind)
    std::string url;
    std::string shownUrl;  // the address as log lines show it (a profile id cut short)
    onLoadImageTexture cbTT;
    int wImg = 0;
    int hImg = 0;
};

class ImageLoader : public engine::Component {
public:
    // Every image download ends: after this many seconds it fails as timed out.
    static constexpr double kDownloadTimeoutSeconds = 30.0;
    // The widest and tallest picture taken (icons and promotion images): a larger one, downloaded or
    // cached, is refused from its header before it is decoded (4096 x 4096 is already 64 MiB).
    static constexpr int kMaxImageSide = 4096;
    // A cache name longer than this is shortened (see url2nameData).
    static constexpr size_t kMaxCacheNameLength = 150;
    // Characters of the encoded address a shortened cache name keeps.
    static constexpr size_t kShortNamePrefix = 64;

    // The social network's profile-picture host (loadImageFB).
    static std::string graphHost;

    static ImageLoader* Instance();

    void awake() override;
    // Deactivating the object ends the running routine: the loader goes idle (that request is lost) and
    // the waiting ones start again when it is active.
    void onDisable() override;
    void onEnable() override;

    // Queues or starts the download of `url` (w and h are carried, they do not change the image).
    static void loadImageTexture(const std::string& url, int w, int h, onLoadImageTexture cb);
    void _loadimageTexture(const std::string& url, int w, int h, onLoadImageTexture cb);
    // One cache-or-network load; ends by starting the next waiting request.
    engine::Routine coDownloadImage(std::string imageUrl, onLoadImageTexture cb, std::string shownUrl = {});

    // Reads the cache file `name` into a texture for `cbLoad` (null when missing or not an image). A
    // name holding a path separator or ".." is refused with a null result.
    void loadTexttureFromCache(const std::string& name, int w, int h, onLoadImageTexture cbLoad);
    // Writes the texture as PNG into the cache under `name`; failures are logged.
    void saveTextturetocache(const engine::Texture2D* texture, const std::string& name);

    // A sprite over the whole texture with its pivot at (0, 0); null for no texture.
    static engine::SpritePtr CreateSprite(std::shared_ptr<const engine::Texture2D> texture);
    // The profile picture of a social-network user, as a sprite for `s`.
    static void loadImageFB(const std::string& fbId, onLoadSprite s, int w, int h);
    // Its address: https, graphHost, "/" + the percent-encoded id + "/picture", width and height.
    static std::string fbPictureUrl(std::string_view fbId, int w, int h);
    // The picture saved by SaveTexture under `name` ("/<name>.png" in the data folder), given to
    // `action` when it exists; otherwise nothing.
    static void LoadSprite(const std::string& name, int width, int height, onLoadSprite action);
    // The picture saved under `name` when it exists; otherwise downloaded from `path` (an http, https or
    // www address) and, when a name was given, saved under it.
    static void LoadSprite(const std::string& path, const std::string& name, int width, int height,
                           onLoadSprite action);
    // Writes the texture as PNG to "/<name>.png" in the data folder; failures are logged.
    static void SaveTexture(const engine::Texture2D* texture, const std::string& name);

    // The cache file name of an address: its Base64 (with "/" as "_") and an extension (see the .cpp).
    // `typeData`: 1 image, 0 text, other data.
    static std::string url2nameData(std::string_view url, int typeData);
    // Whether a name given by a caller can name a file of its folder: not empty, no path separator, no
    // "..", no NUL.
    static bool isSafeName(std::string_view name);

    bool isloading = false;
    std::deque<Object4Imageloadder> listLoad;

private:
    void queueLoad(const std::string& url, std::string shownUrl, int w, int h, onLoadImageTexture cb);
    engine::Routine coReadCache(std::string name, onLoadImageTexture cbLoad);
    engine::Routine coLoadSprite(std::string path, std::string name, onLoadSprite action);
    // The running request ended: the next waiting one starts, or the loader goes idle.
    void startNext();
};

}  // namespace mygame::sdk
