// The normal banner and the banner-native: not built yet, they answer as AdsBase does.
#include "ads/admob/AdsAdmobMy.h"

namespace mygame::sdk {

void AdsAdmobMy::subscribeBanners() {}

void AdsAdmobMy::tryLoadBanner(AdPlacementBanner*) {}
void AdsAdmobMy::loadBanner(std::string, AdCallBack cb) {
    if (cb) cb(AD_State::AD_LOAD_FAIL);
}
bool AdsAdmobMy::showBanner(std::string, int, int, int, AdCallBack, float, bool) { return false; }
void AdsAdmobMy::hideBanner() {}
void AdsAdmobMy::destroyBanner() {}
void AdsAdmobMy::tryLoadBnNt(AdPlacementNative* adpl) { AdsBase::tryLoadBnNt(adpl); }
bool AdsAdmobMy::showBnNt(std::string placement, int pos, int width, int maxH, AdCallBack cb, float dxCenter) {
    return AdsBase::showBnNt(std::move(placement), pos, width, maxH, std::move(cb), dxCenter);
}
void AdsAdmobMy::loadBnNt(std::string placement, AdCallBack cb) { AdsBase::loadBnNt(std::move(placement), std::move(cb)); }
void AdsAdmobMy::hideBnNt() {}
void AdsAdmobMy::destroyBnNt() {}
engine::Routine AdsAdmobMy::waitLoadNextBanner(AdPlacementBanner*) { co_return; }

}  // namespace mygame::sdk
