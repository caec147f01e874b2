/*
 * Keeps a small pool of promoted-game items and refills it from the helper's current pick. awake
 * builds the pool once by cloning the template, mends each clone's button and image references,
 * then lays all items out. start does the first fill and raises isStart, and from then on onEnable
 * refills. showListOther reuses the pooled items, so games are matched to items by index and
 * nothing is created after awake.
 */
#include "sdk/services/ListOtherGame.h"

#include <optional>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "sdk/config/FIRhelper.h"
#include "sdk/core/SdkUtil.h"
#include "sdk/services/PromoGame.h"

using mygame::sdk::PromoGame;
using mygame::sdk::SdkUtil;

namespace {

// The child indexes that lead from `root` down to `target`; none when `target` is not in its tree.
std::optional<std::vector<size_t>> pathTo(const engine::GameObject& root, const engine::GameObject* target) {
    // Indexes are gathered from the target upwards, so they are reversed on return: the third
    // child of root's first child collects {2, 0} and returns {0, 2}. A target equal to root gives
    // an empty path, which follow resolves to the root itself.
    std::vector<size_t> path;
    for (const engine::GameObject* at = target; at; at = at->parent()) {
        if (at == &root) return std::vector<size_t>(path.rbegin(), path.rend());
        const engine::GameObject* parent = at->parent();
        if (!parent) break;
        const auto& siblings = parent->children();
        for (size_t i = 0; i < siblings.size(); ++i)
            if (siblings[i] == at) path.push_back(i);
    }
    return std::nullopt;
}

engine::GameObject* follow(engine::GameObject& root, const std::vector<size_t>& path) {
    engine::GameObject* at = &root;
    for (size_t index : path) {
        const auto& children = at->children();
        // The copy's tree may be narrower than the path expects; the null result makes the caller
        // leave the copy's reference as it was.
        if (index >= children.size()) return nullptr;
        at = children[index];
    }
    return at;
}

// The copy's button and image are the ones at the places the original's have in its own tree.
void pointCopyAtItsOwn(const PromoGame& original, PromoGame& copy) {
    const engine::GameObject& root = original.gameObject();
    if (engine::Button* button = original.uiBt.get())
        if (auto path = pathTo(root, &button->gameObject()))
            if (engine::GameObject* at = follow(copy.gameObject(), *path)) copy.uiBt = at->getComponent<engine::Button>();
    if (engine::Image* image = original.uiImg.get())
        if (auto path = pathTo(root, &image->gameObject()))
            if (engine::GameObject* at = follow(copy.gameObject(), *path)) copy.uiImg = at->getComponent<engine::Image>();
}

void layOut(engine::GameObject& item, const engine::SpritePtr& spGameDef) {
    const auto& children = item.children();
    if (children.empty()) return;
    engine::GameObject& frame = *children[0];
    if (engine::RectTransform* rect = engine::RectTransform::of(frame)) {
        // The anchors span 0.8625 of the parent's width and 0.8375 of its height.
        rect->setAnchors({0.06875f, 0.09375f}, {0.93125f, 0.93125f});
        rect->setSizeDelta({0.0f, 0.0f});
        rect->setAnchoredPosition({0.0f, 0.0f});
    }
    if (!frame.children().empty())
        if (auto* image = frame.children()[0]->getComponent<engine::Image>()) image->setSprite(spGameDef);
    if (children.size() > 1) children[1]->setSiblingIndex(1);
}

}  // namespace

void ListOtherGame::awake() {
    PromoGame* pref = obPref.get();
    if (!pref) {
        SdkUtil::logd("ListOtherGame: no item template, the list stays empty");
        return;
    }
    listGames.clear();
    // The template takes index 0, so cloning starts at 1: numOfItem 3 makes two copies, and 1 or
    // less makes none.
    listGames.emplace_back(pref);
    engine::GameObject* parent = pref->gameObject().parent();
    for (int32_t i = 1; i < numOfItem; ++i) {
        engine::GameObject& copy = engine::instantiate(pref->gameObject(), parent);
        PromoGame* item = copy.getComponent<PromoGame>();
        if (!item) continue;
        pointCopyAtItsOwn(*pref, *item);
        listGames.emplace_back(item);
    }
    // Layout waits until cloning is over, so the copies are taken from the unaltered template and
    // each item is laid out once.
    for (const auto& item : listGames)
        if (PromoGame* game = item.get()) layOut(game->gameObject(), spGameDef);
}

void ListOtherGame::start() {
    showListOther();
    // Raised only after the first fill, so an enable that comes before start does not fill the
    // list too.
    isStart = true;
}

void ListOtherGame::onEnable() {
    if (isStart) showListOther();
}

void ListOtherGame::showListOther() {
    mygame::sdk::FIRhelper* fir = mygame::sdk::FIRhelper::Instance();
    auto games = fir ? fir->getListGamePromo(numOfItem) : std::nullopt;
    engine::GameObject* list = obList.get();
    if (!games || games->empty()) {
        if (list) list->setActive(false);
        return;
    }
    if (list) list->setActive(true);
    for (size_t i = 0; i < listGames.size(); ++i) {
        PromoGame* item = listGames[i].get();
        if (!item) continue;
        // With two games and three items, the third is switched off; a later, longer pick switches
        // it on again.
        if (i < games->size()) {
            item->intitGame((*games)[i]);
            item->gameObject().setActive(true);
            item->show(nullptr);
        } else {
            item->gameObject().setActive(false);
        }
    }
}
