/*
 * Runs one ad board: builds its surface map, switches surfaces and frame objects on and off,
 * follows and faces a target, and copies a template's fields. showAds and hideAds walk the map, so
 * before the first initAds they reach only the frame objects. The target has to be set before
 * setFollowY, which records the height that onUpdate later compares against. The remap functions
 * turn a reference into a path of child indices and walk it in the copied tree, which requires
 * both trees to have the same child order.
 */
#include "ads/surfaces/BaseAdCanvasObject.h"

#include <cmath>

#include "ads/surfaces/AdCanvasHelper.h"
#include "ads/surfaces/BaseAdCanvas.h"
#include "platform/engine/Time.h"

namespace mygame::sdk {

namespace {

// The child indices that lead from `root` down to `object`; none when `object` is not in root's tree.
std::optional<std::vector<size_t>> pathFrom(const engine::GameObject& root, const engine::GameObject* object) {
    // Climbing collects indices from the object upward, so the path is reversed on return: child 0
    // of the root's child 2 is gathered as 0, 2 and returned as 2, 0. The root itself gives an
    // empty path.
    std::vector<size_t> path;
    for (const engine::GameObject* g = object; g; g = g->parent()) {
        if (g == &root) return std::vector<size_t>(path.rbegin(), path.rend());
        path.push_back(static_cast<size_t>(g->siblingIndex()));
    }
    return std::nullopt;
}

engine::GameObject* follow(engine::GameObject& root, const std::vector<size_t>& path) {
    engine::GameObject* g = &root;
    for (size_t index : path) {
        g = g->child(index);
        if (!g) return nullptr;
    }
    return g;
}

engine::Weak<AdCanvasRenderer> remapRenderer(const engine::GameObject& fromRoot, engine::GameObject& toRoot,
                                             const engine::Weak<AdCanvasRenderer>& renderer) {
    AdCanvasRenderer* r = renderer.get();
    if (!r) return {};
    auto path = pathFrom(fromRoot, &r->gameObject());
    // A renderer outside the template's tree is shared, so the copy keeps the same reference.
    if (!path) return renderer;
    engine::GameObject* copy = follow(toRoot, *path);
    if (!copy) return {};
    // The same renderer among the object's renderers, by its place in their order.
    const auto originals = r->gameObject().getComponents<AdCanvasRenderer>();
    const auto copies = copy->getComponents<AdCanvasRenderer>();
    for (size_t i = 0; i < originals.size() && i < copies.size(); ++i)
        if (originals[i] == r) return engine::Weak<AdCanvasRenderer>(copies[i]);
    return {};
}

void switchRenderer(AdCanvasRenderer* renderer, bool on) {
    if (renderer) renderer->setEnabled(on);
}

AdCanvasRenderer* parentRenderer(const BaseAdInfo& info) {
    AdCanvasRenderer* mesh = info.mesh.get();
    if (!mesh || !mesh->gameObject().parent()) return nullptr;
    return mesh->gameObject().parent()->getComponent<AdCanvasRenderer>();
}

}  // namespace

engine::GameObject* BaseAdCanvasObject::remapObject(const engine::GameObject& fromRoot, engine::GameObject& toRoot,
                                                    engine::GameObject* object) {
    if (!object) return nullptr;
    auto path = pathFrom(fromRoot, object);
    return path ? follow(toRoot, *path) : object;
}

void BaseAdCanvasObject::setAdCanvasHelper(BaseAdCanvas* helper) { adCanvasHelper_ = engine::Weak<BaseAdCanvas>(helper); }

AdCanvasTransform& BaseAdCanvasObject::transform() { return AdCanvasTransform::ensure(gameObject()); }

void BaseAdCanvasObject::initAds(BaseAdCanvas* adhelper, const std::string& placementName,
                                 std::shared_ptr<const engine::Texture2D> ttdf) {
    setAdCanvasHelper(adhelper);
    placement = placementName;
    // The map is built once; later calls keep it and the follow flag, and refresh only the helper,
    // placement, loaded state and visibility.
    if (!dicAds_) {
        isFollowY = false;
        dicAds_.emplace();
        for (const auto& info : listAdInfo) {
            if (!info) continue;
            if (engine::GameObject* key = surfaceKey(*info)) dicAds_->emplace_back(engine::Weak<engine::GameObject>(key), info);
        }
        hideAds();
    }
    // settleLoaded may change isAdLoaded, so it has to run before the test below.
    settleLoaded(ttdf);
    if (isAdLoaded)
        showAds();
    else
        hideAds();
}

engine::GameObject* BaseAdCanvasObject::surfaceKey(const BaseAdInfo& info) const {
    AdCanvasRenderer* mesh = info.mesh.get();
    return mesh ? &mesh->gameObject() : nullptr;
}

bool BaseAdCanvasObject::defaultPictureWanted() const {
    AdCanvasHelper* coordinator = AdCanvasHelper::Instance();
    return coordinator && coordinator->useMyDefault;
}

void BaseAdCanvasObject::hideAds() {
    if (dicAds_) {
        for (const auto& [key, info] : *dicAds_) {
            switchRenderer(parentRenderer(*info), false);
            switchRenderer(info->mesh.get(), false);
            switchRenderer(info->defaultMesh.get(), false);
        }
    }
    for (const auto& ob : listObBoard)
        if (engine::GameObject* g = ob.get()) g->setActive(false);
}

void BaseAdCanvasObject::showAds() {
    setStatusObj(disableObj);
    if (!dicAds_) return;
    const bool withDefault = defaultPictureWanted();
    for (const auto& [key, info] : *dicAds_) {
        switchRenderer(parentRenderer(*info), true);
        switchRenderer(info->mesh.get(), true);
        switchRenderer(info->defaultMesh.get(), withDefault);
    }
}

void BaseAdCanvasObject::setStatusObj(bool isDisable) {
    for (const auto& ob : listObBoard)
        if (engine::GameObject* g = ob.get()) g->setActive(!isDisable);
}

// The flag is stored even without a target, but the recorded heights then keep their old values.
void BaseAdCanvasObject::setFollowY(bool isfl, float yTaget) {
    isFollowY = isfl;
    AdCanvasTransform* t = target.get();
    if (!t) return;
    // A value at or below -10000 selects the target's present height; a higher one becomes the
    // baseline itself.
    const float height = yTaget <= kTargetHeightNow ? t->position().y : yTaget;
    yTagetOrigin = height;
    preYtaget = height;
}

void BaseAdCanvasObject::onUpdate() {
    AdCanvasTransform* t = target.get();
    if (!t) return;
    AdCanvasTransform& self = transform();
    if (isFollowY) {
        const float targetY = t->position().y;
        // Small movements are ignored: with origin and preYtaget at 0, a target at 0.8 adds
        // nothing, while one at 2 adds 2 to the pending move. preYtaget then advances so the same
        // rise is not added again next frame.
        if (std::fabs(targetY - yTagetOrigin) > 1.0f) {
            yWillSet += targetY - preYtaget;
            preYtaget = targetY;
        }
        // A remainder within 0.1 stays pending instead of moving the board.
        if (yWillSet > 0.1f || yWillSet < -0.1f) {
            // Scaling by frame time caps the speed: a frame of 0.02 seconds may move 0.15 units,
            // so a pending 2 becomes 1.85.
            const float most = kFollowSpeed * engine::Time::deltaTime();
            float stepY;
            if (std::fabs(yWillSet) < most) {
                stepY = yWillSet;
                yWillSet = 0.0f;
            } else {
                stepY = yWillSet > 0.0f ? most : -most;
                yWillSet -= stepY;
            }
            engine::Vector3 p = self.position();
            p.y += stepY;
            self.setPosition(p);
        }
    }
    if (stateLoockat >= 1) {
        const engine::Vector3 at = t->position();
        // Aiming at a point on the board's own height keeps the height difference out of the turn.
        self.lookAtLevel({at.x, self.position().y, at.z});
        if (stateLoockat == 2) stateLoockat = 0;
    }
}

// The follow state and the surface map are not copied; the initAds call that comes after this
// builds the map from the new listAdInfo.
void BaseAdCanvasObject::copyFrom(const BaseAdCanvasObject& original) {
    const engine::GameObject& from = original.gameObject();
    engine::GameObject& to = gameObject();
    adType = original.adType;
    disableObj = original.disableObj;
    placement = original.placement;
    pos = original.pos;
    forward = original.forward;
    target = original.target;
    stateLoockat = original.stateLoockat;
    isAdLoaded = original.isAdLoaded;
    listObBoard.clear();
    for (const auto& ob : original.listObBoard)
        listObBoard.emplace_back(remapObject(from, to, ob.get()));
    listAdInfo.clear();
    for (const auto& info : original.listAdInfo) {
        if (!info) continue;
        std::shared_ptr<BaseAdInfo> copy = info->cloneEmpty();
        // BaseAdInfo::cloneEmpty copies the whole record, handles included; without these two
        // assignments the copy would switch the template's renderers.
        copy->mesh = remapRenderer(from, to, info->mesh);
        copy->defaultMesh = remapRenderer(from, to, info->defaultMesh);
        listAdInfo.push_back(std::move(copy));
    }
}

// Releases the map's hold on the surface records; afterwards showAds and hideAds reach only the
// frame objects.
void BaseAdCanvasObject::onDestroy() { dicAds_.reset(); }

}  // namespace mygame::sdk
