/*
 * Moves ad boards between a free list and a use list kept per shape. setUpPool seeds both from the
 * scene templates and has to run first, since a request for a shape without a use list is refused.
 * getAdsWithType takes a free board or copies a template, places and activates it and records it
 * as in use; freeAd and freeAll reverse that.
 */
#include "ads/surfaces/BaseAdCanvas.h"

#include <algorithm>
#include <utility>

#include "ads/surfaces/AdCanvasHelper.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace mygame::sdk {

namespace {

std::shared_ptr<const engine::Texture2D> coordinatorTexture() {
    AdCanvasHelper* coordinator = AdCanvasHelper::Instance();
    return coordinator ? coordinator->textureDefault : nullptr;
}

// Drops handles to boards that are gone or marked for destruction, so the search in getAdsWithType
// can dereference the rest without a null check.
void prune(std::vector<engine::Weak<BaseAdCanvasObject>>& list) {
    std::erase_if(list, [](const engine::Weak<BaseAdCanvasObject>& b) { return !b.alive() || b->destroyPending(); });
}

}  // namespace

void BaseAdCanvas::setUpPool() {
    listAdsFree.clear();
    listAdsUse.clear();
    const PoolRules rules = poolRules();
    for (const auto& handle : AdsTemplates) {
        BaseAdCanvasObject* tmpl = handle.get();
        if (!tmpl) continue;
        tmpl->initAds(this, rules.defaultPlacement, coordinatorTexture());
        ObjectWithType free;
        free.listAds.emplace_back(tmpl);
        listAdsFree[tmpl->adType] = std::move(free);
        tmpl->gameObject().setActive(false);
        listAdsUse[tmpl->adType] = ObjectWithType{};
    }
}

BaseAdCanvasObject* BaseAdCanvas::getTemplate(AdCanvasSize type) const {
    for (const auto& handle : AdsTemplates)
        if (BaseAdCanvasObject* tmpl = handle.get(); tmpl && !tmpl->destroyPending() && tmpl->adType == type)
            return tmpl;
    return nullptr;
}

BaseAdCanvasObject* BaseAdCanvas::makeFromTemplate(BaseAdCanvasObject& tmpl, const std::string& placement,
                                                   engine::Vector3 pos) {
    engine::GameObject& copy = engine::instantiate(tmpl.gameObject(), tmpl.gameObject().parent());
    auto* board = copy.getComponent<BaseAdCanvasObject>();
    if (!board) {
        engine::Log::warning("mysdk: adcv the board template '" + tmpl.gameObject().name() +
                             "' cannot be copied (its board gives no copy of itself)");
        engine::destroy(copy);
        return nullptr;
    }
    // The fields must be copied before initAds, which builds the surface map from listAdInfo and
    // shows or hides the board by its loaded state.
    board->copyFrom(tmpl);
    AdCanvasTransform& t = board->transform();
    t.setPosition(pos);
    t.setEulerAngles({});
    board->initAds(this, placement, coordinatorTexture());
    if (poolRules().freshSurfaces)
        for (const auto& info : board->listAdInfo)
            if (info) info->isLoadDefault = false;
    return board;
}

BaseAdCanvasObject* BaseAdCanvas::getAdsWithType(AdCanvasSize type, const std::string& placement, engine::Vector3 pos,
                                                 engine::Vector3 forward, AdCanvasTransform* target,
                                                 int32_t stateLookat, bool isFloowY) {
    const PoolRules rules = poolRules();
    // With poolUnder6x5, lookup, limit and template all go by Size6x5, so the board handed out has
    // that adType and freeAd finds it under the same key.
    const AdCanvasSize key = rules.poolUnder6x5 ? AdCanvasSize::Size6x5 : type;
    auto use = listAdsUse.find(key);
    if (use == listAdsUse.end()) return nullptr;
    // Pruning first keeps destroyed boards from counting toward the limit: at useLimit 15, fifteen
    // entries with one dead leave room for one more.
    prune(use->second.listAds);
    if (use->second.listAds.size() >= rules.useLimit) return nullptr;
    if (!acceptsPosition(pos)) return nullptr;

    auto& free = listAdsFree[key].listAds;
    prune(free);
    BaseAdCanvasObject* board = nullptr;
    bool fromFree = false;
    if (free.empty()) {
        BaseAdCanvasObject* tmpl = getTemplate(key);
        if (!tmpl) return nullptr;
        board = makeFromTemplate(*tmpl, placement, pos);
        if (!board) return nullptr;
    } else {
        // Prefers the first loaded board, else takes the first: with A not loaded and B loaded, B
        // goes out and A stays.
        auto it = std::find_if(free.begin(), free.end(), [](const auto& b) { return b->isLoaded(); });
        if (it == free.end()) it = free.begin();
        board = it->get();
        free.erase(it);
        fromFree = true;
    }

    // The offset moves only the object; board->pos below keeps the position as requested.
    board->transform().setPosition(pos + rules.offset);
    board->target = engine::Weak<AdCanvasTransform>(target);
    board->pos = pos;
    board->forward = forward;
    board->stateLoockat = rules.alwaysFace ? 1 : stateLookat;
    use->second.listAds.emplace_back(board);
    board->gameObject().setActive(true);
    // A fresh copy already received the placement through initAds.
    if (fromFree) board->setPlacement(placement);

    // The target must be set by now, because setFollowY reads its height; enableMesh then clears a
    // vertical move left from earlier use.
    board->setFollowY(isFloowY, BaseAdCanvasObject::kTargetHeightNow);
    board->enableMesh();
    afterHandOut(*board);
    return board;
}

void BaseAdCanvas::freeAd(BaseAdCanvasObject* ad) {
    if (!ad) return;
    auto use = listAdsUse.find(ad->adType);
    if (use == listAdsUse.end()) return;
    auto& list = use->second.listAds;
    // A board returned earlier is no longer in the use list, so a second freeAd cannot add it to
    // the free list twice.
    auto it = std::find_if(list.begin(), list.end(), [ad](const auto& b) { return b.get() == ad; });
    if (it == list.end()) return;
    list.erase(it);
    listAdsFree[ad->adType].listAds.emplace_back(ad);
    ad->gameObject().setActive(false);
}

void BaseAdCanvas::freeAll() {
    for (auto& [shape, use] : listAdsUse) {
        auto& list = use.listAds;
        while (!list.empty()) {
            // Popping before the liveness check lets the loop finish even when some boards are
            // dead.
            engine::Weak<BaseAdCanvasObject> last = list.back();
            list.pop_back();
            if (BaseAdCanvasObject* board = last.get()) {
                listAdsFree[board->adType].listAds.push_back(last);
                board->gameObject().setActive(false);
            }
        }
    }
}

}  // namespace mygame::sdk
