#pragma once
// The low-floor AdMob line's controller proxy: a second Java controller of the same class, whose
// callbacks reach AdsAdmobMyLowBridge's events only, for the format codes 0 to 5. The banner-native,
// multi-native and full-screen-native settings commands are empty here: nothing is sent, a show answers
// false. See AdmobControllerProxy for the rest of the wire.
#include <string>

#include "ads/bridge/AdmobControllerProxy.h"

namespace mygame::plugin::Android {

class AdsAdmobMyLowAndroid final : public AdmobControllerProxy {
public:
    AdsAdmobMyLowAndroid();

    bool showBnNt(const std::string& placement, int pos, int width, int maxH, int orien, bool iPad, float dxCenter,
                  float dyVertical, int trefresh) override;
    void loadBnNt(const std::string& placement, const std::string& adsId, bool iPad) override;
    void hideBnNt() override;
    void destroyBnNt() override;
    void setCfNtFull(int v1, int v2, int v3, int v4, int v5, int v6) override;
    void setCfNtFullFbExcluse(int rows, int columns, const std::string& areaExcluse) override;
    void setCfNtClFbExcluse(int rows, int columns, const std::string& areaExcluse) override;
    void setTypeBnnt(bool isShowMedia) override;
    void loadMultiNtFull(const std::string& placement, const std::string& adsId, bool allIn1) override;
    bool showMultiNtFull(const std::string& placement, bool allIn1, int timeClose, bool isAutoCloseWhenClick) override;
};

}  // namespace mygame::plugin::Android
