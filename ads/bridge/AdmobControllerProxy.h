#pragma once
// The shared body of the two AdMob controller proxies (AdsAdmobMyAndroid for the main line,
// AdsAdmobMyLowAndroid for the low-floor line).
//
// Outward it owns one Java controller "mygame.plugin.myads.adsmob.AdsAdmobMy", made with (the current
// activity, this proxy), and sends each command as exactly one Java call with the controller's Java
// types. A controller that cannot be made (class missing, no activity, no Java runtime) leaves a proxy
// that logs that once and then refuses every command: nothing is sent, a show answers false and a load
// raises its load-failure event through the queue, so the caller hears of it. A Java error inside a
// command goes on to the caller (the bridge catches it).
//
// Inward it is the Java listener "mygame.plugin.myads.adsmob.IFAdsAdmobMy": each of the ten callbacks,
// on the Java thread that calls it, is routed by its `typeAds` to one event of its line while the line
// has a registered bridge. Codes the line does not route, a missing or non-integer `typeAds` and
// onDesTroyAd reach nothing; a null String reads as "". Nothing a callback meets escapes to Java.
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "ads/bridge/AdmobBridgeLine.h"
#include "ads/bridge/AdmobEventTable.h"
#include "ads/bridge/AdsAdmobMyIF.h"
#include "platform/android/Java.h"

namespace mygame::plugin::Android {

// The ten listener callbacks.
enum class AdmobCallback { Loaded, LoadFail, ShowFail, Showed, Impresstion, Click, Dismissed, Rewarded, PaidEvent, DesTroyAd };

class AdmobControllerProxy : public android::JavaProxy, public mygame::sdk::AdsAdmobMyIF {
public:
    static constexpr const char* AdsAdmobMyName = "mygame.plugin.myads.adsmob.AdsAdmobMy";
    static constexpr const char* IFAdsAdmobMyName = "mygame.plugin.myads.adsmob.IFAdsAdmobMy";

    // The line a proxy reports to; null without a running engine.
    using LineOf = std::shared_ptr<mygame::sdk::AdmobBridgeLine> (*)();
    // Which `typeAds` codes a line routes (the main line every code of the table, the low line 0 to 5).
    enum class Codes { All, LowFloor };

    // Where a callback goes on a line routing `codes`: its event's format and kind, or none.
    static std::optional<std::pair<mygame::sdk::AdmobFormat, mygame::sdk::AdmobKind>> route(AdmobCallback callback,
                                                                                          int typeAds, Codes codes);

    ~AdmobControllerProxy() override;

    // The controller; null when it could not be made.
    android::JavaObject adsAdmobMy;
    bool hasController() const { return !adsAdmobMy.isNull(); }

    void Initialize() override;
    void setLog(bool isLog) override;
    void loadOpenAd(const std::string& placement, const std::string& adsId) override;
    bool showOpenAd(const std::string& placement, int timeDelay) override;
    bool showBanner(const std::string& placement, int pos, int width, int maxH, int orien, bool iPad,
                    float dxCenter) override;
    void loadBanner(const std::string& placement, const std::string& adsId, bool iPad) override;
    void hideBanner() override;
    void destroyBanner() override;
    bool showBannerCl(const std::string& placement, int pos, int width, int maxH, int orien, bool iPad,
                      float dxCenter) override;
    void loadBannerCl(const std::string& placement, const std::string& adsId, bool iPad) override;
    void hideBannerCl() override;
    void destroyBannerCl() override;
    bool showBannerRect(const std::string& placement, int pos, float width, int maxH, float dxCenter,
                        float dyVertical) override;
    void loadBannerRect(const std::string& placement, const std::string& adsId) override;
    void hideBannerRect() override;
    void destroyBannerRect() override;
    bool showBnNt(const std::string& placement, int pos, int width, int maxH, int orien, bool iPad, float dxCenter,
                  float dyVertical, int trefresh) override;
    void loadBnNt(const std::string& placement, const std::string& adsId, bool iPad) override;
    void hideBnNt() override;
    void destroyBnNt() override;
    void loadNativeCl(const std::string& placement, const std::string& adsId, int orient) override;
    bool showNativeCl(const std::string& placement, int pos, int width, float dxCenter, bool isHideBtClose,
                      bool isLouWhenick) override;
    void hideNativeCl() override;
    void setCfNtFull(int v1, int v2, int v3, int v4, int v5, int v6) override;
    void setCfNtFullFbExcluse(int rows, int columns, const std::string& areaExcluse) override;
    void setCfNtClFbExcluse(int rows, int columns, const std::string& areaExcluse) override;
    void setTypeBnnt(bool isShowMedia) override;
    void loadNativeFull(const std::string& placement, const std::string& adsId, int orient) override;
    bool showNativeFull(const std::string& placement, bool isNham, int timeShowBtClose, int timeDelay,
                        bool isAutoCloseWhenClick) override;
    void loadMultiNtFull(const std::string& placement, const std::string& adsId, bool allIn1) override;
    bool showMultiNtFull(const std::string& placement, bool allIn1, int timeClose, bool isAutoCloseWhenClick) override;
    void clearCurrFull(const std::string& placement) override;
    void loadFull(const std::string& placement, const std::string& adsId) override;
    bool showFull(const std::string& placement, int timeDelay) override;
    void clearCurrGift(const std::string& placement) override;
    void loadGift(const std::string& placement, const std::string& adsId) override;
    bool showGift(const std::string& placement) override;

    // The ten listener callbacks; any other method raises java.lang.NoSuchMethodError to its caller.
    android::JavaValue invoke(const std::string& method, const android::JavaArgs& args) override;

protected:
    // Binds the listener and makes the controller; `name` starts the log lines ("AdsAdmobMyAndroid").
    AdmobControllerProxy(std::string name, LineOf lineOf, Codes codes);

    // One Java call on the controller; a refusal (false, or nothing) without one.
    template <typename R = void, typename... A>
    R send(const char* method, A&&... args) {
        if (!hasController()) {
            if constexpr (std::is_void_v<R>) return;
            else return R{};
        }
        return adsAdmobMy.call<R>(method, std::forward<A>(args)...);
    }
    // A load: without a controller, its load-failure event is raised through the queue instead.
    template <typename... A>
    void sendLoad(const char* method, mygame::sdk::AdmobFormat format, const std::string& placement,
                  const std::string& adsId, A&&... args) {
        if (!hasController()) return refuseLoad(format, placement, adsId);
        adsAdmobMy.call<void>(method, std::forward<A>(args)...);
    }

private:
    void refuseLoad(mygame::sdk::AdmobFormat format, const std::string& placement, const std::string& adsId) const;
    void dispatch(AdmobCallback callback, const std::string& method, const android::JavaArgs& args) const;

    std::string name_;
    LineOf lineOf_;
    Codes codes_;
};

}  // namespace mygame::plugin::Android
