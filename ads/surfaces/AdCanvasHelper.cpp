/*
 * Spreads board requests over the registered in-scene ad networks and supplies house pictures from
 * stored settings. On waking, the first instance fills listAdUse, loads the house entries, wakes
 * the helpers and subscribes to consent; start then builds the network and video rotations before
 * starting the helpers. Static entry points forward to that instance, and genAd moves through both
 * rotations by the shared positions idxListUse and idxVideo. The registry must exist before the
 * network rotation, since keys without a live helper are dropped from it.
 */
#include "ads/surfaces/AdCanvasHelper.h"

#include <charconv>

#include "ads/orchestration/GameAdsHelperBridge.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FirstInstance.h"
#include "platform/engine/GameObject.h"
#include "sdk/core/ImageLoader.h"
#include "sdk/core/PlayerPrefsBase.h"
#include "sdk/core/SdkUtil.h"

namespace mygame::sdk {

namespace {

using First = engine::FirstInstance<AdCanvasHelper>;

constexpr const char* kEnable = "cf_adcanvas_enable";
constexpr const char* kListAdcanvas = "cf_list_adcanvas";
constexpr const char* kListAdcanvasDefault = "0,1,4,0";
constexpr const char* kVideo = "cf_adcanvas_video";
constexpr const char* kVideoDefault = "3,0,1";
constexpr const char* kAlShow = "cf_adcanvas_alshow";
constexpr const char* kClick = "cf_adcanvas_click";
constexpr const char* kDefaults6x5 = "adcanvas_v1_6x5";
constexpr const char* kDefaults6x5Idx = "adcanvas_6x5_idx";
constexpr const char* kConsent = "mem_iab_tcv2";

// Process-wide state of the in-scene ads (the running engine's).
struct AdCanvasState {
    int32_t alshow = 1;
};

const char* boolText(bool value) { return value ? "True" : "False"; }

// The shortest text that reads back as the same float ("2.5", "10").
std::string floatText(float value) {
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating zero, so the string is built from the range up to end.
    return ec == std::errc() ? std::string(buffer, end) : std::string("?");
}

bool adCanvasOn() { return PlayerPrefsBase::Instance().getInt(kEnable, 1) == 1; }

// The pieces of `text` between `sep`, empty ones dropped unless `keepEmpty`.
std::vector<std::string> split(std::string_view text, char sep, bool keepEmpty) {
    std::vector<std::string> out;
    size_t from = 0;
    while (true) {
        const size_t at = text.find(sep, from);
        const std::string_view piece = text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from);
        if (keepEmpty || !piece.empty()) out.emplace_back(piece);
        if (at == std::string_view::npos) break;
        from = at + 1;
    }
    return out;
}

// A whole 32-bit integer, optionally signed and surrounded by blanks; none for anything else.
std::optional<int32_t> parseInt(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Trailing characters and values outside 32 bits count as failures, so "4x" gives none and not
    // 4.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

}  // namespace

AdCanvasHelper* AdCanvasHelper::Instance() { return First::get(); }

int32_t& AdCanvasHelper::cf_adcanvas_alshow() { return engine::Engine::get().subsystem<AdCanvasState>().alshow; }

// Returns a separate list, so a helper's call that changes the registry does not disturb a loop
// over the result. The pointers are meant for immediate use and must not be stored, because they
// do not keep the helpers alive.
std::vector<BaseAdCanvas*> AdCanvasHelper::helpers() const {
    std::vector<BaseAdCanvas*> out;
    for (const auto& [key, handle] : listAdUse)
        if (BaseAdCanvas* h = handle.get(); h && !h->destroyPending()) out.push_back(h);
    return out;
}

BaseAdCanvas* AdCanvasHelper::helperOf(int32_t key) const {
    for (const auto& [k, handle] : listAdUse)
        if (k == key) {
            BaseAdCanvas* h = handle.get();
            return h && !h->destroyPending() ? h : nullptr;
        }
    return nullptr;
}

void AdCanvasHelper::awake() {
    if (!First::claim(*this)) {
        engine::destroy(gameObject());
        return;
    }
    registered_ = true;
    listAdUse.clear();
    for (const auto& handle : listAdRes) {
        BaseAdCanvas* h = handle.get();
        if (!h) continue;
        const int32_t key = static_cast<int32_t>(h->TypeAdCanvas);
        bool taken = false;
        // The registry is a vector that keeps scene order, so duplicate keys have to be searched
        // for by hand.
        for (const auto& entry : listAdUse) taken = taken || entry.first == key;
        if (taken) {
            SdkUtil::logd("adcv AdCanvasHelper type " + std::to_string(key) + " is registered already; the later helper '" +
                          h->gameObject().name() + "' is left out");
            continue;
        }
        listAdUse.emplace_back(key, engine::Weak<BaseAdCanvas>(h));
    }
    // Runs before the helpers' onAwake so that they already find the house entries and the
    // always-show flag set.
    configDefault();
    for (BaseAdCanvas* h : helpers()) h->onAwake();
    consent_ = GameAdsHelperBridge::CBRequestGDPR.subscribe(
        [this](int32_t state, std::string des) { onShowCmp(state, des); });
    engine::dontDestroyOnLoad(gameObject());
}

void AdCanvasHelper::start() {
    // An instance that lost the claim in awake never set registered_ and must not start any
    // helpers.
    if (!registered_) return;
    PlayerPrefsBase& prefs = PlayerPrefsBase::Instance();
    initListAdcanvas(prefs.getString(kListAdcanvas, kListAdcanvasDefault));
    isDeviceStrong = SdkUtil::isDevicesStrong();
    initListVideo(prefs.getString(kVideo, kVideoDefault));
    // Helpers start last, when both rotations and isDeviceStrong are in place.
    for (BaseAdCanvas* h : helpers()) h->onStart();
}

void AdCanvasHelper::addRes2Use() {
    for (const auto& [key, handle] : listAdUse)
        if (handle.alive()) ListTypeAdUse.push_back(key);
}

// Replaces the rotation; repeats are kept and give a network more turns. With "0,1,4,0" and live
// helpers for 0 and 4, the result is 0, 4, 0. When in-scene ads are off the rotation stays empty,
// which makes genAd answer none.
void AdCanvasHelper::initListAdcanvas(std::string_view datalist) {
    SdkUtil::logd("adcv initListAdcanvas=" + std::string(datalist));
    ListTypeAdUse.clear();
    if (!adCanvasOn()) return;
    const std::vector<std::string> pieces = split(datalist, ',', false);
    if (pieces.empty()) {
        addRes2Use();
        return;
    }
    for (const std::string& piece : pieces) {
        const auto key = parseInt(piece);
        if (key && helperOf(*key)) ListTypeAdUse.push_back(*key);
    }
}

void AdCanvasHelper::initListVideo(std::string_view datalist) {
    listVideo.clear();
    for (const std::string& piece : split(datalist, ',', false))
        if (const auto value = parseInt(piece)) listVideo.push_back(*value);
}

// Parses the stored house entries: '#' separates entries, ';' separates the pictures from the
// store link, and ',' separates the pictures. For example "a,b;s#c" gives one entry with pictures
// a and b and link s, then one with picture c and no link.
void AdCanvasHelper::configDefault() {
    dicDefault.clear();
    PlayerPrefsBase& prefs = PlayerPrefsBase::Instance();
    const std::string text = prefs.getString(kDefaults6x5, "");
    if (!text.empty()) {
        SdkUtil::logd("adcv adcanvas_v1_6x5=" + text);
        TTWithTypeAdcanvas group;
        for (const std::string& entryText : split(text, '#', true)) {
            auto entry = std::make_shared<TTAdCanvas>();
            const std::vector<std::string> parts = split(entryText, ';', true);
            // parts[0] exists even for an empty entry, because split with keepEmpty returns at
            // least one piece.
            entry->urlImgs = split(parts[0], ',', true);
            // The link is taken just when there are exactly two parts; an entry with a further ';'
            // keeps its pictures but gets an empty link.
            if (parts.size() == 2) entry->urlStore = parts[1];
            group.list.push_back(std::move(entry));
        }
        const int32_t idx = prefs.getInt(kDefaults6x5Idx, 0);
        // The stored position may come from a longer list, so one that no longer fits starts again
        // at 0.
        group.idx = idx >= 0 && idx < static_cast<int32_t>(group.list.size()) ? idx : 0;
        dicDefault[AdCanvasSize::Size6x5] = std::move(group);
    }
    // Without house entries the flag is forced to 0, whatever value is stored.
    cf_adcanvas_alshow() = dicDefault.empty() ? 0 : prefs.getInt(kAlShow, 1);
}

BaseAdCanvasObject* AdCanvasHelper::genAd(AdCanvasSize type, const std::string& placement, engine::Vector3 pos,
                                          bool isDisableObj, engine::Vector3 forward, AdCanvasTransform* target,
                                          int32_t stateLookat, bool isFloowY, int32_t typeExcluse) {
    // The empty check also protects the indexing and the modulo by the rotation's size below.
    if (ListTypeAdUse.empty() || !adCanvasOn()) return nullptr;
    // Both positions outlive the lists they index, so they are brought back into range before use.
    if (idxListUse < 0 || idxListUse >= static_cast<int32_t>(ListTypeAdUse.size())) idxListUse = 0;
    if (idxVideo < 0 || idxVideo >= static_cast<int32_t>(listVideo.size())) idxVideo = 0;
    BaseAdCanvasObject* board = nullptr;
    const size_t tries = listAdUse.size();
    for (size_t i = 0; i < tries && !board; ++i) {
        BaseAdCanvas* candidate = helperOf(ListTypeAdUse[static_cast<size_t>(idxListUse)]);
        // An excluded or dead network uses up one try and the loop goes on to the next entry. The
        // default exclusion of -1 is meant to match no network.
        if (candidate && static_cast<int32_t>(candidate->TypeAdCanvas) != typeExcluse) {
            AdCanvasSize shape = type;
            const AdCanvasType net = candidate->TypeAdCanvas;
            if (type == AdCanvasSize::Size6x5 &&
                (net == AdCanvasType::GadsMe || net == AdCanvasType::AdVerty || net == AdCanvasType::Google)) {
                int32_t video = 0;
                // The video rotation advances just for 6x5 requests to these three networks on a
                // strong device. With the list 3, 0, 1 the third such request becomes a 4x3 video
                // board, since 1 is the value that switches the shape. The position moves even
                // when the network then returns no board.
                if (isDeviceStrong && !listVideo.empty()) {
                    video = listVideo[static_cast<size_t>(idxVideo)];
                    idxVideo = (idxVideo + 1) % static_cast<int32_t>(listVideo.size());
                }
                if (video == 1) shape = AdCanvasSize::Size4x3Video;
            }
            board = candidate->genAd(shape, placement, pos, isDisableObj, forward, target, stateLookat, isFloowY);
        }
        // Moves on after a success as well as a failure, so the next request starts with the
        // following network. With three entries, position 2 wraps to 0.
        idxListUse = (idxListUse + 1) % static_cast<int32_t>(ListTypeAdUse.size());
    }
    return board;
}

BaseAdCanvasObject* AdCanvasHelper::GenAd(AdCanvasSize type, const std::string& placement, engine::Vector3 pos,
                                          bool isDisableObj, engine::Vector3 forward, AdCanvasTransform* target,
                                          int32_t stateLookat, bool isFloowY, int32_t typeExcluse) {
    AdCanvasHelper* self = Instance();
    return self ? self->genAd(type, placement, pos, isDisableObj, forward, target, stateLookat, isFloowY, typeExcluse)
                : nullptr;
}

void AdCanvasHelper::InitClick(bool isClick, float lenghtRay, const std::string& nameUiIgnore) {
    AdCanvasHelper* self = Instance();
    if (!self) return;
    SdkUtil::logd(std::string("adcv initClick isClick=") + boolText(isClick) + " lenghtRay=" + floatText(lenghtRay));
    // A stored value of 0 or less overrides the caller and switches clicks off everywhere, leaving
    // the earlier ray length and ignored name as they were.
    if (PlayerPrefsBase::Instance().getInt(kClick, 255) <= 0) {
        self->isEnableClick = false;
        for (BaseAdCanvas* h : self->helpers()) h->initClick(false);
        return;
    }
    SdkUtil::logd(std::string("adcv initClick 2 isClick=") + boolText(isClick) + " lenghtRay=" + floatText(lenghtRay));
    // Switching clicks off keeps the last ignored name; switching them on replaces it, with an
    // empty one if none is passed.
    if (isClick) self->nameUiObIgnore = nameUiIgnore;
    self->isEnableClick = isClick;
    self->lenghtRayClick = lenghtRay;
    for (BaseAdCanvas* h : self->helpers()) h->initClick(isClick);
}

void AdCanvasHelper::FreeAd(BaseAdCanvasObject* adrm) {
    AdCanvasHelper* self = Instance();
    if (!self || !adrm) return;
    BaseAdCanvas* owner = adrm->adCanvasHelper();
    if (!owner) return;
    for (BaseAdCanvas* h : self->helpers())
        if (h->TypeAdCanvas == owner->TypeAdCanvas) {
            h->freeAd(adrm);
            return;
        }
}

void AdCanvasHelper::FreeAll() {
    AdCanvasHelper* self = Instance();
    if (!self) return;
    for (BaseAdCanvas* h : self->helpers()) h->freeAll();
}

void AdCanvasHelper::OnChangeCamera(engine::Camera* newCamera) {
    AdCanvasHelper* self = Instance();
    if (!self) return;
    // Stored before the helpers are told, so a helper that reads mainCam during its call sees the
    // new camera.
    self->mainCam = engine::Weak<engine::Camera>(newCamera);
    for (BaseAdCanvas* h : self->helpers()) h->onChangeCamera(newCamera);
}

void AdCanvasHelper::onShowCmp(int32_t state, const std::string& des) {
    if (state == 0) {
        for (BaseAdCanvas* h : helpers()) h->onShowCmpNative();
    } else if (state == 1 && des.size() >= 6) {
        // The string is stored before it is handed out, so a helper that reads the setting in
        // onCMPOK finds the new value.
        PlayerPrefsBase::Instance().setString(kConsent, des);
        for (BaseAdCanvas* h : helpers()) h->onCMPOK(des);
    }
}

// Hands out house entries in turn. The entry is returned at once, while its picture may reach cb
// during this call or later; if loading fails, cb is not called and the next request for that
// entry tries again.
std::shared_ptr<TTAdCanvas> AdCanvasHelper::getTTDefault(BaseAdCanvas* /*adcvhelper*/, AdCanvasSize type,
                                                         TTDefaultCallback cb) {
    SdkUtil::logd("adcv getTTDefault");
    auto found = dicDefault.find(type);
    if (found == dicDefault.end() || found->second.list.empty()) return nullptr;
    TTWithTypeAdcanvas& group = found->second;
    const int32_t count = static_cast<int32_t>(group.list.size());
    if (group.idx < 0 || group.idx >= count) group.idx = 0;
    SdkUtil::logd("adcv getTTDefault idx=" + std::to_string(group.idx));
    std::shared_ptr<TTAdCanvas> entry = group.list[static_cast<size_t>(group.idx)];
    if (!entry->textures.empty() && entry->textures[0]) {
        if (cb) cb(entry, entry->textures[0]);
    } else {
        const std::string url = entry->urlImgs.empty() ? std::string() : entry->urlImgs[0];
        // The callback shares ownership of the entry, so it stays valid even if configDefault
        // rebuilds dicDefault while the picture loads.
        ImageLoader::loadImageTexture(url, 60, 50, [entry, cb](std::shared_ptr<const engine::Texture2D> picture) {
            if (!picture) return;
            if (entry->textures.empty())
                entry->textures.push_back(picture);
            else
                entry->textures[0] = picture;
            if (cb) cb(entry, picture);
        });
    }
    // Advances at the request and not when the picture arrives, so a second request made during
    // loading gets the following entry. With three entries the positions run 0, 1, 2, 0.
    group.idx = (group.idx + 1) % count;
    // Saved so that configDefault can continue the turn order later; this is the one shape with a
    // stored position.
    if (type == AdCanvasSize::Size6x5) PlayerPrefsBase::Instance().setInt(kDefaults6x5Idx, group.idx);
    return entry;
}

}  // namespace mygame::sdk
