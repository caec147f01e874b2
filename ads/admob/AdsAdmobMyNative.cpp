// The in-scene natives: not built yet, they answer as AdsBase does.
#include "ads/admob/AdsAdmobMy.h"

namespace mygame::sdk {

void AdsAdmobMy::tryLoadNative(AdPlacementNative* adpl, int idxId, AdsNativeObject* ad, AdCallBack cb) {
    AdsBase::tryLoadNative(adpl, idxId, ad, std::move(cb));
}
void AdsAdmobMy::loadNative(std::string placement, AdsNativeObject* ad, AdCallBack cb) {
    AdsBase::loadNative(std::move(placement), ad, std::move(cb));
}
bool AdsAdmobMy::showNative(std::string placement, AdsNativeObject* ad, bool isRefresh, AdCallBack cb) {
    return AdsBase::showNative(std::move(placement), ad, isRefresh, std::move(cb));
}
void AdsAdmobMy::freeNative(AdsNativeObject* ad) { AdsBase::freeNative(ad); }
void AdsAdmobMy::freeAllNative() { AdsBase::freeAllNative(); }

}  // namespace mygame::sdk
