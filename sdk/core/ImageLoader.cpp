/*
 * Turns picture addresses into textures or sprites through two separate stores: the cache folder,
 * with names derived by url2nameData, and the data folder, with names chosen by the caller.
 * Requests by address pass through queueLoad, which either starts coDownloadImage or appends to
 * listLoad; isloading marks the one that runs, and startNext hands over to the next. The named
 * operations, loadTexttureFromCache and both LoadSprite forms, work outside that queue. Names
 * given by callers must pass isSafeName before they become part of a path. Result callbacks run
 * through safeCall, so a throwing one cannot stop the queue.
 */
#include "sdk/core/ImageLoader.h"

#include <cctype>
#include <exception>
#include <string>
#include <utility>

#include "platform/engine/Application.h"
#include "platform/engine/FirstInstance.h"
#include "platform/engine/Files.h"
#include "platform/engine/ImageCodec.h"
#include "platform/engine/Log.h"
#include "platform/engine/WebRequests.h"
#include "platform/engine/ui/Png.h"
#include "sdk/core/DownLoadUtil.h"
#include "sdk/core/SdkUtil.h"

namespace mygame::sdk {

namespace {

using First = engine::FirstInstance<ImageLoader>;
namespace fs = std::filesystem;

// A std::function has no printable form, so the log only tells whether one was given.
std::string cbText(bool given) { return given ? "callback" : ""; }

// Encodes three bytes as four characters and pads the last group with '='. "Man" gives "TWFu",
// "Ma" gives "TWE=", "M" gives "TQ==", and empty input gives an empty string.
std::string base64(std::string_view bytes) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    // Written as i + 2 < size because size - 2 would wrap around for inputs shorter than two
    // bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        const uint32_t n = (uint32_t(uint8_t(bytes[i])) << 16) | (uint32_t(uint8_t(bytes[i + 1])) << 8) |
                           uint32_t(uint8_t(bytes[i + 2]));
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += kAlphabet[n & 63];
    }
    // One or two bytes can be left over. They fill the high end of the 24-bit group, and the
    // characters that carry no data become '='.
    if (i + 1 == bytes.size()) {
        const uint32_t n = uint32_t(uint8_t(bytes[i])) << 16;
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += "==";
    } else if (i + 2 == bytes.size()) {
        const uint32_t n = (uint32_t(uint8_t(bytes[i])) << 16) | (uint32_t(uint8_t(bytes[i + 1])) << 8);
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += '=';
    }
    return out;
}

// FNV-1a, 64 bits: the same value for the same address on every run and every build.
uint64_t hash64(std::string_view text) {
    uint64_t h = 0xcbf29ce484222325ULL;
    // Bytes are taken as unsigned: a signed char of 0x80 or more would be sign-extended and flip
    // the upper bits of h, giving another hash on platforms where char is signed.
    for (unsigned char c : text) {
        h ^= c;
        h *= 0x100000001b3ULL;
    }
    return h;
}

// Keeps letters, digits, '-', '_' and '~' and writes any other byte as '%' and two hex digits:
// "a.b/c" becomes "a%2Eb%2Fc". A slash in an id therefore cannot add a path segment, nor a '?'
// begin the query.
std::string percentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        // '.' too, so that no id reads as a dot segment of the path.
        if (std::isalnum(c) || c == '-' || c == '_' || c == '~') {
            out += char(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// Calls a result callback; one that throws is logged and the queue goes on.
template <typename F, typename... Args>
void safeCall(const F& f, std::string_view what, Args&&... args) {
    // An empty callback is allowed and skipped. An exception escaping from here would end the
    // calling routine before startNext, leaving isloading set and the waiting requests stuck.
    if (!f) return;
    try {
        f(std::forward<Args>(args)...);
    } catch (const std::exception& e) {
        engine::Log::error(std::string("mysdk: ") + std::string(what) + " callback failed: " + e.what());
    } catch (...) {
        engine::Log::error(std::string("mysdk: ") + std::string(what) + " callback failed");
    }
}

// Shared by SaveTexture and both LoadSprite forms, so a saved picture is found again under the
// same name. The name is not checked here; the callers do that first.
fs::path dataFile(const std::string& name) { return engine::Application::persistentDataPath() / (name + ".png"); }

// Decodes a cached file; one that is there but does not decode is deleted, so the next request fetches it
// again instead of failing on it for good.
std::shared_ptr<const engine::Texture2D> readCachedImage(const fs::path& file) {
    // A missing file and one that does not decode both answer null, but only the second is
    // deleted. A picture beyond kMaxImageSide counts as not decodable.
    if (!engine::Files::exists(file)) return nullptr;
    auto decoded = engine::ImageCodec::decodeFile(file, ImageLoader::kMaxImageSide);
    if (!decoded) {
        const engine::Status removed = engine::Files::remove(file);
        if (!removed) engine::Log::error("mysdk: ImageLoader cache file not deleted: " + removed.error());
        return nullptr;
    }
    return std::make_shared<const engine::Texture2D>(std::move(decoded).value());
}

}  // namespace

std::string ImageLoader::graphHost = "graph.facebook.com";

ImageLoader* ImageLoader::Instance() { return First::get(); }

void ImageLoader::awake() { First::claim(*this); }

void ImageLoader::onDisable() {
    // If the object is still active in the hierarchy, only the component was disabled; the routine
    // goes on and isloading must stay set. Clearing it then would let a second download start
    // beside the first.
    if (gameObject().activeInHierarchy() || !isloading) return;
    engine::Log::warning("mysdk: ImageLoader deactivated: the running request is dropped");
    isloading = false;
}

void ImageLoader::onEnable() {
    // The isloading test keeps a request that survived the disabling from getting a second one at
    // its side.
    if (!isloading && !listLoad.empty()) startNext();
}

bool ImageLoader::isSafeName(std::string_view name) {
    if (name.empty()) return false;
    // The length 3 is given explicitly, since the view would otherwise end at the NUL and not
    // search for it.
    if (name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) return false;
    // Refuses two dots in a row anywhere, so "a..b" is turned down as well as "..".
    return name.find("..") == std::string_view::npos;
}

// Splits off a usable extension, encodes the rest and shortens the result if needed. The same
// address and typeData give the same name on every run, which is what makes a cached picture
// findable; changing any step here orphans the files already stored.
std::string ImageLoader::url2nameData(std::string_view url, int typeData) {
    std::string_view base = url;
    std::string extension;
    const size_t dot = url.rfind('.');
    if (dot != std::string_view::npos) {
        const std::string_view after = url.substr(dot + 1);
        // Only two to four letters or digits after the last dot count as an extension. "pic.png"
        // splits into "pic" and ".png", while in "pic.png?v=1" the part after the dot is too long,
        // so the whole address is encoded and typeData supplies the extension.
        bool plain = after.size() >= 2 && after.size() <= 4;
        for (unsigned char c : after) plain = plain && std::isalnum(c);
        if (plain) {
            base = url.substr(0, dot);
            extension = "." + std::string(after);
        }
    }
    if (extension.empty()) extension = typeData == 1 ? ".jpg" : typeData == 0 ? ".txt" : ".dat";
    std::string name = base64(base);
    // '/' belongs to the Base64 alphabet but would separate folders in a file name.
    for (char& c : name)
        if (c == '/') c = '_';
    // With a four-character extension such as ".png", a base of up to 108 bytes fits (144 + 4 =
    // 148). From 109 bytes on, the encoding takes 148 characters, the total is 152 and the name is
    // shortened.
    if (name.size() + extension.size() > kMaxCacheNameLength) {
        static constexpr char kHex[] = "0123456789abcdef";
        std::string hash(16, '0');
        // The hash covers the whole address, so long addresses that share their first 48 bytes,
        // which is what the 64 kept characters encode, still get different names, barring a hash
        // collision. The shortened name has 64 + 1 + 16 characters plus the extension.
        uint64_t h = hash64(url);
        // Fills the digits from the right, lowest four bits first, so leading zeros remain and the
        // hash is 16 digits wide.
        for (int i = 15; i >= 0; --i, h >>= 4) hash[size_t(i)] = kHex[h & 15];
        name = name.substr(0, kShortNamePrefix) + "_" + hash;
    }
    return name + extension;
}

void ImageLoader::loadImageTexture(const std::string& url, int w, int h, onLoadImageTexture cb) {
    ImageLoader* loader = Instance();
    if (!loader) {
        engine::Log::warning("mysdk: ImageLoader loadImageTexture: no ImageLoader, dropped url=" + url);
        return;
    }
    loader->_loadimageTexture(url, w, h, std::move(cb));
}

void ImageLoader::_loadimageTexture(const std::string& url, int w, int h, onLoadImageTexture cb) {
    // The address is also its own display form. coDownloadImage compares the two to decide whether
    // the cache name may be logged in full.
    queueLoad(url, url, w, h, std::move(cb));
}

void ImageLoader::queueLoad(const std::string& url, std::string shownUrl, int w, int h, onLoadImageTexture cb) {
    SdkUtil::logd("ImageLoader _loadimageTexture: url=" + shownUrl + ", cb=" + cbText(bool(cb)));
    // An inactive object only collects requests; onEnable starts them later.
    if (!isloading && gameObject().activeInHierarchy()) {
        // Set before the routine starts, so that a request made while it runs is queued. Set
        // afterwards, it could overwrite the reset by a routine that had already finished.
        isloading = true;
        startRoutine(coDownloadImage(url, std::move(cb), std::move(shownUrl)));
    } else {
        SdkUtil::logd("ImageLoader: pending");
        listLoad.push_back(Object4Imageloadder{0, url, std::move(shownUrl), std::move(cb), w, h});
    }
}

// The parameters are taken by value because the routine outlives the call: a reference to the
// caller's string, such as the local entry in startNext, would dangle after the first wait.
engine::Routine ImageLoader::coDownloadImage(std::string imageUrl, onLoadImageTexture cb, std::string shownUrl) {
    if (shownUrl.empty()) shownUrl = imageUrl;
    SdkUtil::logd("ImageLoader coDownloadImage: imageUrl=" + shownUrl);
    const std::string name = url2nameData(imageUrl, 1);
    const fs::path file = fs::path(DownLoadUtil::pathCache()) / name;
    if (!engine::Files::exists(file)) {
        engine::WebRequest request = engine::WebRequest::get(imageUrl);
        // Without a limit, a server that never answers would hold isloading and block every
        // waiting request.
        request.timeoutSeconds = kDownloadTimeoutSeconds;
        auto op = engine::WebRequests::get().start(std::move(request));
        co_await engine::waitFor(op);
        const engine::WebResponse& response = op->response();
        if (response.ok()) {
            auto decoded = engine::ImageCodec::decode(response.body, shownUrl, kMaxImageSide);
            if (decoded) {
                SdkUtil::logd("imageLoader coDownloadImage Success");
                auto texture = std::make_shared<const engine::Texture2D>(std::move(decoded).value());
                // The callback comes before the file is written. A request it makes for the same
                // address waits in the queue and, if the save succeeds, finds the file. The
                // texture is passed as an lvalue, so this routine keeps its own share for the save
                // below.
                safeCall(cb, "ImageLoader", texture);
                saveTextturetocache(texture.get(), name);
            } else {
                // A body that does not decode, like a failed request, ends in a log line only: the
                // callback is not called and nothing is stored.
                SdkUtil::logd("imageLoader coDownloadImage err");
            }
        } else {
            SdkUtil::logd("imageLoader coDownloadImage imageUrl err=" + response.error);
        }
    } else {
        // The name encodes the whole address: cut short when the address is.
        const std::string shownName = shownUrl == imageUrl ? name : name.substr(0, 8) + "...";
        SdkUtil::logd("ImageLoader coDownloadImage: pathimg=" + shownName + ", cb=" + cbText(bool(cb)));
        if (cb) {
            SdkUtil::logd("ImageLoader coDownloadImage getcache");
            // The file is read in the next frame, as a read by request would be: never inside the call.
            co_await engine::nextFrame();
            // A damaged file gives this request a null texture and is deleted, so the following
            // request for the address downloads it again.
            auto texture = readCachedImage(file);
            SdkUtil::logd("ImageLoader coDownloadImage: cb=" + cbText(true) + ", tt=" +
                          (texture ? std::to_string(texture->width) + "x" + std::to_string(texture->height)
                                   : std::string("null")));
            safeCall(cb, "ImageLoader", texture);
        }
    }
    // Every branch above falls through to this line. A co_return added before it would leave
    // isloading set and the queue stopped.
    startNext();
}

void ImageLoader::startNext() {
    // Still loading while the callback ran, so requests it made queued behind those already waiting.
    isloading = false;
    if (listLoad.empty()) return;
    // The entry is moved out and removed before queueLoad runs, since queueLoad may itself append
    // to listLoad.
    Object4Imageloadder next = std::move(listLoad.front());
    listLoad.pop_front();
    queueLoad(next.url, std::move(next.shownUrl), next.wImg, next.hImg, std::move(next.cbTT));
}

void ImageLoader::loadTexttureFromCache(const std::string& name, int /*w*/, int /*h*/, onLoadImageTexture cbLoad) {
    SdkUtil::logd("ImageLoader loadTexttureFromCache name=" + name);
    // Without a callback there is nobody to receive the texture, so the file is not read.
    if (!cbLoad) return;
    startRoutine(coReadCache(name, std::move(cbLoad)));
}

engine::Routine ImageLoader::coReadCache(std::string name, onLoadImageTexture cbLoad) {
    // Waits first even for a refused name, so the callback never runs inside loadTexttureFromCache
    // itself.
    co_await engine::nextFrame();
    std::shared_ptr<const engine::Texture2D> texture;
    if (isSafeName(name)) {
        texture = readCachedImage(fs::path(DownLoadUtil::pathCache()) / name);
    } else {
        engine::Log::warning("mysdk: ImageLoader loadTexttureFromCache: refused name=" + name);
    }
    safeCall(cbLoad, "ImageLoader", texture);
}

void ImageLoader::saveTextturetocache(const engine::Texture2D* texture, const std::string& name) {
    if (!texture) return;
    if (!isSafeName(name)) {
        engine::Log::error("mysdk: ImageLoader-saveTextturetocache err=refused name " + name);
        return;
    }
    // The folder is checked before the write, and a false answer gives up this save only; the
    // texture has already reached its callback when coDownloadImage calls this.
    if (!DownLoadUtil::checkDirecCache()) {
        engine::Log::error("mysdk: ImageLoader-saveTextturetocache err=no cache folder");
        return;
    }
    // The content is PNG whatever extension the name carries, so a picture downloaded as ".jpg" is
    // stored as PNG data under that name.
    const engine::Status written = engine::Png::write(*texture, fs::path(DownLoadUtil::pathCache()) / name);
    if (!written) engine::Log::error("mysdk: ImageLoader-saveTextturetocache err=" + written.error());
}

engine::SpritePtr ImageLoader::CreateSprite(std::shared_ptr<const engine::Texture2D> texture) {
    // Null in, null out: callers can pass on the result of a failed read without testing it.
    if (!texture) return nullptr;
    return engine::Sprite::fromTexture("", texture, std::nullopt, engine::Vector2{0.0f, 0.0f});
}

std::string ImageLoader::fbPictureUrl(std::string_view fbId, int w, int h) {
    return "https://" + graphHost + "/" + percentEncode(fbId) + "/picture?width=" + std::to_string(w) +
           "&height=" + std::to_string(h);
}

void ImageLoader::loadImageFB(const std::string& fbId, onLoadSprite s, int w, int h) {
    // Only the first four characters of the id go into log lines: "1234567890" is shown as "1234".
    const std::string shortId = fbId.substr(0, 4);
    SdkUtil::logd("ImageLoader loadImageFB: fbId=" + shortId);
    ImageLoader* loader = Instance();
    if (!loader) {
        engine::Log::warning("mysdk: ImageLoader loadImageFB: no ImageLoader, dropped fbId=" + shortId);
        return;
    }
    // The full address is requested, and it also names the cache file; the one with the short id
    // is for logging. Width and height are part of the address, so each size of a picture has its
    // own cache file.
    loader->queueLoad(fbPictureUrl(fbId, w, h), fbPictureUrl(shortId, w, h), w, h,
                      [s = std::move(s)](std::shared_ptr<const engine::Texture2D> texture) {
                          // The wrapper is never empty, even when s is, so s is tested here. A
                          // null texture reaches s as a null sprite.
                          if (s) s(CreateSprite(std::move(texture)));
                      });
}

void ImageLoader::LoadSprite(const std::string& name, int /*width*/, int /*height*/, onLoadSprite action) {
    SdkUtil::logd("ImageLoader LoadSprite: name" + name);
    if (!isSafeName(name)) {
        engine::Log::warning("mysdk: ImageLoader LoadSprite: refused name=" + name);
        return;
    }
    // Reads and answers within the call itself and needs no ImageLoader instance, unlike the form
    // with a path, which runs as a routine.
    auto texture = readCachedImage(dataFile(name));
    if (texture && action) safeCall(action, "ImageLoader", CreateSprite(texture));
}

void ImageLoader::LoadSprite(const std::string& path, const std::string& name, int /*width*/, int /*height*/,
                             onLoadSprite action) {
    ImageLoader* loader = Instance();
    if (!loader) {
        engine::Log::warning("mysdk: ImageLoader LoadSprite: no ImageLoader, dropped path=" + path);
        return;
    }
    loader->startRoutine(loader->coLoadSprite(path, name, std::move(action)));
}

engine::Routine ImageLoader::coLoadSprite(std::string path, std::string name, onLoadSprite action) {
    SdkUtil::logd("LoadSprite: path=" + path + ", name=" + name);
    // An empty name is allowed and means that the picture is neither looked up nor saved; any
    // other name must pass the check before it is used.
    if (!name.empty() && !isSafeName(name)) {
        engine::Log::warning("mysdk: ImageLoader LoadSprite: refused name=" + name);
        co_return;
    }
    if (!name.empty()) {
        if (auto texture = readCachedImage(dataFile(name))) {
            // The file has been read already; the wait only keeps the callback out of the
            // LoadSprite call.
            co_await engine::nextFrame();
            safeCall(action, "ImageLoader", CreateSprite(texture));
            co_return;
        }
    }
    std::string lower = path;
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (lower.find("http://") == std::string::npos && lower.find("https://") == std::string::npos &&
        lower.find("www") == std::string::npos)
        co_return;
    engine::WebRequest request = engine::WebRequest::get(path);
    request.timeoutSeconds = kDownloadTimeoutSeconds;
    auto op = engine::WebRequests::get().start(std::move(request));
    co_await engine::waitFor(op);
    if (!op->response().ok()) {
        SdkUtil::logd("LoadSprite: err=" + op->response().error);
        co_return;
    }
    auto decoded = engine::ImageCodec::decode(op->response().body, path, kMaxImageSide);
    if (!decoded) co_return;
    auto texture = std::make_shared<const engine::Texture2D>(std::move(decoded).value());
    safeCall(action, "ImageLoader", CreateSprite(texture));
    // Saved after the callback, under the name the lookup above uses, so the next call with this
    // name needs no download.
    if (!name.empty()) SaveTexture(texture.get(), name);
}

void ImageLoader::SaveTexture(const engine::Texture2D* texture, const std::string& name) {
    if (!texture) return;
    // Checked here as well because SaveTexture is public and can be reached without passing
    // through coLoadSprite.
    if (!isSafeName(name)) {
        engine::Log::error("mysdk: ImageLoader-SaveTexture err=refused name " + name);
        return;
    }
    const engine::Status written = engine::Png::write(*texture, dataFile(name));
    if (!written) engine::Log::error("mysdk: ImageLoader-SaveTexture err=" + written.error());
}

}  // namespace mygame::sdk
