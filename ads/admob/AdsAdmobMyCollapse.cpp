// The collapsible and rectangle banners, the native collapsible and the banner clocks: not built yet,
// they answer as AdsBase does.
#include "ads/admob/AdsAdmobMy.h"

namespace mygame::sdk {

void AdsAdmobMy::subscribeCollapsibles() {}
void AdsAdmobMy::update() {}

void AdsAdmobMy::tryLoadCollapseBanner(AdPlacementBanner* adpl) { AdsBase::tryLoadCollapseBanner(adpl); }
void AdsAdmobMy::loadCollapseBanner(std::string placement, AdCallBack cb) {
    AdsBase::loadCollapseBanner(std::move(placement), std::move(cb));
}
bool AdsAdmobMy::showCollapseBanner(std::string placement, int pos, int width, int maxH, float dxCenter, AdCallBack cb) {
    return AdsBase::showCollapseBanner(std::move(placement), pos, width, maxH, dxCenter, std::move(cb));
}
void AdsAdmobMy::hideCollapseBanner() {}
void AdsAdmobMy::destroyCollapseBanner() {}
void AdsAdmobMy::tryLoadRectBanner(AdPlacementBanner* adpl) { AdsBase::tryLoadRectBanner(adpl); }
void AdsAdmobMy::loadRectBanner(std::string placement, AdCallBack cb) {
    AdsBase::loadRectBanner(std::move(placement), std::move(cb));
}
bool AdsAdmobMy::showRectBanner(std::string placement, int pos, float width, int maxH, float dxCenter, float dyVertical,
                                AdCallBack cb) {
    return AdsBase::showRectBanner(std::move(placement), pos, width, maxH, dxCenter, dyVertical, std::move(cb));
}
void AdsAdmobMy::hideRectBanner() {}
void AdsAdmobMy::destroyRectBanner() {}
void AdsAdmobMy::tryLoadNtCl(AdPlacementNative* adpl, AdCallBack cb) { AdsBase::tryLoadNtCl(adpl, std::move(cb)); }
void AdsAdmobMy::loadNtCl(std::string placement, AdCallBack cb) { AdsBase::loadNtCl(std::move(placement), std::move(cb)); }
bool AdsAdmobMy::showNtCl(std::string placement, int pos, int width, float dxCenter, bool isHideBtClose, AdCallBack cb) {
    return AdsBase::showNtCl(std::move(placement), pos, width, dxCenter, isHideBtClose, std::move(cb));
}
void AdsAdmobMy::hideNtCl() {}
engine::Routine AdsAdmobMy::waitLoadNextBannerCl(AdPlacementBanner*) { co_return; }
engine::Routine AdsAdmobMy::waitLoadNextBannerRect(AdPlacementBanner*) { co_return; }

}  // namespace mygame::sdk
