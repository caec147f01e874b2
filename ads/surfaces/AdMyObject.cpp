/*
 * Shows and hides a house board by switching its faces and frame objects, and moves a copy's
 * references over to its own objects. The face loops walk the surface map from dicAds(), which is
 * absent before set-up, and pass over surfaces that are not AdMyInfo. The loaded flag can be set
 * before that map exists.
 */
#include "ads/surfaces/AdMyObject.h"

#include "ads/surfaces/AdMyFaceSize.h"
#include "ads/surfaces/AdMyInfo.h"
#include "ads/surfaces/AdMyNativeOb.h"
#include "sdk/core/SdkUtil.h"

namespace mygame::sdk {

// Null means no key: the surface is of another type, its face is gone, or the face has no parent
// or grandparent.
engine::GameObject* AdMyObject::surfaceKey(const BaseAdInfo& info) const {
    const auto* house = dynamic_cast<const AdMyInfo*>(&info);
    engine::GameObject* face = house ? house->face.get() : nullptr;
    if (!face || !face->parent()) return nullptr;
    return face->parent()->parent();
}

void AdMyObject::initAds(BaseAdCanvas* adhelper, const std::string& placementName,
                         std::shared_ptr<const engine::Texture2D> ttdf) {
    SdkUtil::logd("adcv AdMy init " + gameObject().name());
    BaseAdCanvasObject::initAds(adhelper, placementName, std::move(ttdf));
}

void AdMyObject::hideAds() {
    SdkUtil::logd("adcv AdMy hideAds " + gameObject().name());
    if (dicAds())
        for (const auto& [key, info] : *dicAds())
            if (auto* house = dynamic_cast<AdMyInfo*>(info.get()))
                if (engine::GameObject* face = house->face.get()) face->setActive(false);
    // The frame objects do not depend on the surface map, so they are switched off even before
    // set-up.
    for (const auto& ob : listObBoard)
        if (engine::GameObject* g = ob.get()) g->setActive(false);
}

void AdMyObject::showAds() {
    SdkUtil::logd("adcv AdMy showAds " + gameObject().name());
    setStatusObj(disableObj);
    if (!dicAds()) return;
    for (const auto& [key, info] : *dicAds())
        if (auto* house = dynamic_cast<AdMyInfo*>(info.get()))
            if (engine::GameObject* face = house->face.get()) face->setActive(true);
}

void AdMyObject::onchangeCamera(engine::Camera* cam) {
    if (!dicAds()) return;
    for (const auto& [key, info] : *dicAds())
        if (auto* house = dynamic_cast<AdMyInfo*>(info.get()))
            if (engine::Canvas* canvas = house->cvAd.get()) canvas->setWorldCamera(cam);
}

void AdMyObject::setAdLoaded() {
    isAdLoaded = true;
    if (dicAds()) showAds();
}

void AdMyObject::copyFrom(const BaseAdCanvasObject& original) {
    // Must run first: it fills this board's listAdInfo, which the walk below pairs with the
    // original's.
    BaseAdCanvasObject::copyFrom(original);
    const engine::GameObject& from = original.gameObject();
    engine::GameObject& to = gameObject();
    // The base left the original's empty entries out of the copy: walk the two lists side by side over
    // the entries that were copied.
    size_t i = 0;
    for (const auto& info : original.listAdInfo) {
        if (!info) continue;
        if (i >= listAdInfo.size()) break;
        // The index moves on before the type check, so a surface of another type still uses up its
        // place. An original list of A, empty, B is copied as A, B, and B is read at index 1.
        auto* mine = dynamic_cast<AdMyInfo*>(listAdInfo[i++].get());
        const auto* theirs = dynamic_cast<const AdMyInfo*>(info.get());
        if (!mine || !theirs) continue;
        // The original's face and canvas belong to its own object tree; keeping them would make
        // the copy switch the original's faces.
        mine->face = engine::Weak<engine::GameObject>(remapObject(from, to, theirs->face.get()));
        mine->cvAd = remapComponent(from, to, theirs->cvAd);
    }
    auto* self = this;
    // Only content that named the original is redirected; content tied to another board keeps it.
    for (AdMyNativeOb* content : to.getComponentsInChildren<AdMyNativeOb>(true))
        if (content->adOb.get() == &original) content->adOb = engine::Weak<AdMyObject>(self);
    // A cloned frame holds the original's part handles, so without this step sizing the copy would
    // move the original's parts.
    for (AdMyFaceSize* frame : to.getComponentsInChildren<AdMyFaceSize>(true))
        for (engine::Weak<AdCanvasTransform>* part : {&frame->connerTL, &frame->connerTR, &frame->connerBL, &frame->connerBR,
                                                      &frame->center, &frame->top, &frame->buttom, &frame->left, &frame->right})
            *part = remapComponent(from, to, *part);
}

}  // namespace mygame::sdk
