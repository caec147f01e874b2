#include "ads/surfaces/AdTestHelper.h"

#include <vector>

namespace mygame::sdk {

BaseAdCanvas::PoolRules AdTestHelper::poolRules() const {
    PoolRules rules;
    rules.defaultPlacement = "cvtest_default";
    rules.freshSurfaces = false;
    return rules;
}

void AdTestHelper::onUpdate() {
    // A board's step may return boards to the pool; walk a copy of the lists.
    std::vector<engine::Weak<BaseAdCanvasObject>> boards;
    for (const auto& [shape, use] : listAdsUse) boards.insert(boards.end(), use.listAds.begin(), use.listAds.end());
    for (const auto& handle : boards)
        if (BaseAdCanvasObject* board = handle.get(); board && !board->destroyPending()) board->onUpdate();
}

BaseAdCanvasObject* AdTestHelper::genAd(AdCanvasSize type, const std::string& placement, engine::Vector3 pos,
                                        bool isDisableObj, engine::Vector3 forward, AdCanvasTransform* target,
                                        int32_t stateLookat, bool isFloowY) {
    BaseAdCanvasObject* board = getAdsWithType(type, placement, pos, forward, target, stateLookat, isFloowY);
    if (!board) return nullptr;
    // The frame follows this request, also on a board last handed out (or copied) with its frame hidden.
    board->disableObj = isDisableObj;
    board->setStatusObj(isDisableObj);
    board->transform().setLocalScale({1.0f, 1.0f, 1.0f});
    return board;
}

}  // namespace mygame::sdk
