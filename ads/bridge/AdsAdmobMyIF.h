/*
 * Lets a bridge drive its controller through virtual calls without depending on which line's proxy
 * stands behind them. The bridge fills in what its own callers do not give, such as the tablet
 * flag, and passes it down here. Nothing but a show's bool comes back this way; loads, clicks and
 * failures return as events on the line. A load and a show name a placement, while hide and
 * destroy name none, so an implementation cannot tell from those calls which placement is meant.
 */
#pragma once
// The command interface of an AdMob controller proxy: what a bridge asks of the Java controller it
// holds. Every operation is called on the main thread; a show answers whether the ad is showing.
#include <string>

namespace mygame::sdk {

class AdsAdmobMyIF {
public:
    // Virtual so that a proxy deleted through this interface runs its own destructor.
    virtual ~AdsAdmobMyIF() = default;

    virtual void Initialize() = 0;
    virtual void setLog(bool isLog) = 0;
    virtual void loadOpenAd(const std::string& placement, const std::string& adsId) = 0;
    // AdsAdmobMyBridge::showOpenAd() has no delay parameter, so the main line supplies a fixed
    // zero for timeDelay.
    virtual bool showOpenAd(const std::string& placement, int timeDelay) = 0;
    virtual bool showBanner(const std::string& placement, int pos, int width, int maxH, int orien, bool iPad,
                            float dxCenter) = 0;
    virtual void loadBanner(const std::string& placement, const std::string& adsId, bool iPad) = 0;
    virtual void hideBanner() = 0;
    virtual void destroyBanner() = 0;
    virtual bool showBannerCl(const std::string& placement, int pos, int width, int maxH, int orien, bool iPad,
                              float dxCenter) = 0;
    virtual void loadBannerCl(const std::string& placement, const std::string& adsId, bool iPad) = 0;
    virtual void hideBannerCl() = 0;
    virtual void destroyBannerCl() = 0;
    virtual bool showBannerRect(const std::string& placement, int pos, float width, int maxH, float dxCenter,
                                float dyVertical) = 0;
    virtual void loadBannerRect(const std::string& placement, const std::string& adsId) = 0;
    virtual void hideBannerRect() = 0;
    virtual void destroyBannerRect() = 0;
    // dyVertical has no counterpart in AdsAdmobMyBridge::showBnNt(), so the main line sends zero
    // for it.
    virtual bool showBnNt(const std::string& placement, int pos, int width, int maxH, int orien, bool iPad,
                          float dxCenter, float dyVertical, int trefresh) = 0;
    virtual void loadBnNt(const std::string& placement, const std::string& adsId, bool iPad) = 0;
    virtual void hideBnNt() = 0;
    virtual void destroyBnNt() = 0;
    virtual void loadNativeCl(const std::string& placement, const std::string& adsId, int orient) = 0;
    virtual bool showNativeCl(const std::string& placement, int pos, int width, float dxCenter, bool isHideBtClose,
                              bool isLouWhenick) = 0;
    virtual void hideNativeCl() = 0;
    virtual void setCfNtFull(int v1, int v2, int v3, int v4, int v5, int v6) = 0;
    virtual void setCfNtFullFbExcluse(int rows, int columns, const std::string& areaExcluse) = 0;
    virtual void setCfNtClFbExcluse(int rows, int columns, const std::string& areaExcluse) = 0;
    virtual void setTypeBnnt(bool isShowMedia) = 0;
    virtual void loadNativeFull(const std::string& placement, const std::string& adsId, int orient) = 0;
    virtual bool showNativeFull(const std::string& placement, bool isNham, int timeShowBtClose, int timeDelay,
                                bool isAutoCloseWhenClick) = 0;
    virtual void loadMultiNtFull(const std::string& placement, const std::string& adsId, bool allIn1) = 0;
    virtual bool showMultiNtFull(const std::string& placement, bool allIn1, int timeClose,
                                 bool isAutoCloseWhenClick) = 0;
    virtual void clearCurrFull(const std::string& placement) = 0;
    virtual void loadFull(const std::string& placement, const std::string& adsId) = 0;
    // The low-floor bridge passes its caller's timeDelay through, while the main bridge's
    // showFull() takes none. An implementation therefore has to cope with zero as well as other
    // values.
    virtual bool showFull(const std::string& placement, int timeDelay) = 0;
    virtual void clearCurrGift(const std::string& placement) = 0;
    virtual void loadGift(const std::string& placement, const std::string& adsId) = 0;
    virtual bool showGift(const std::string& placement) = 0;
};

}  // namespace mygame::sdk
