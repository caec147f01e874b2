#pragma once
// The base of every in-scene ad board. A board belongs to one network helper's pool (BaseAdCanvas): it
// is handed out for a placement, shows or hides its ad surfaces (BaseAdInfo) and frame objects, and, with
// a target, turns to face it and follows its height. The board's place and turn are its object's
// AdCanvasTransform; the target is another object's AdCanvasTransform, held weakly.
//
// The shared behaviour is here; a network's board settles its loaded state at set-up (settleLoaded) and
// answers isLoaded(). A board made from a template is a copy of the template's object: the network's
// board class gives clone() a fresh instance of itself and the pool copies the fields with copyFrom.
// Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ads/surfaces/AdCanvasSize.h"
#include "ads/surfaces/AdCanvasTransform.h"
#include "ads/surfaces/BaseAdInfo.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Texture.h"
#include "platform/engine/ui/Camera.h"
#include "platform/engine/ui/Geometry.h"

namespace mygame::sdk {

class BaseAdCanvas;

class BaseAdCanvasObject : public engine::Component {
public:
    // The height that setFollowY reads as "the target's current height".
    static constexpr float kTargetHeightNow = -10000.0f;
    // How fast a following board moves vertically, in units per second.
    static constexpr float kFollowSpeed = 7.5f;

    // ---- Fields set in the scene or by the pool ----
    AdCanvasSize adType = AdCanvasSize::Size6x5;
    bool disableObj = false;  // keep the frame objects hidden while the board shows an ad
    std::string placement;
    engine::Vector3 pos{};
    engine::Vector3 forward{};
    engine::Weak<AdCanvasTransform> target;
    int32_t stateLoockat = 0;  // 0 none, 1 face the target every frame, 2 face it once

    std::vector<std::shared_ptr<BaseAdInfo>> listAdInfo;  // the ad surfaces
    std::vector<engine::Weak<engine::GameObject>> listObBoard;  // the frame objects
    bool isAdLoaded = false;
    bool isFollowY = false;
    float yTagetOrigin = 0.0f;  // the target's height when following began
    float preYtaget = 0.0f;     // the target's height last taken into account
    float yWillSet = 0.0f;      // the vertical move still to be made

    BaseAdCanvas* adCanvasHelper() const { return adCanvasHelper_.get(); }
    void setAdCanvasHelper(BaseAdCanvas* helper);

    // The board's transform (added when its object has none).
    AdCanvasTransform& transform();

    // ---- Board operations ----
    // Stores the helper and the placement; at the first call builds the surface map and hides the board;
    // then settles the loaded state (settleLoaded) and shows the board when it is loaded, else hides it.
    virtual void initAds(BaseAdCanvas* adhelper, const std::string& placementName,
                         std::shared_ptr<const engine::Texture2D> ttdf);
    virtual void setPlacement(const std::string& placementName) { placement = placementName; }
    virtual void onchangeCamera(engine::Camera* /*cam*/) {}
    // The per-frame step: height follow, then facing. Nothing without a target.
    virtual void onUpdate();
    virtual bool isLoaded() = 0;
    // Drops the pending vertical move.
    virtual void enableMesh() { yWillSet = 0.0f; }
    virtual void setFollowY(bool isfl, float yTaget);
    // Activates the frame objects when isDisable is false, deactivates them when it is true.
    virtual void setStatusObj(bool isDisable);
    virtual void showAds();
    virtual void hideAds();

    // The surface map built at the first initAds (none before, and none again once the board is
    // destroyed): the object of each surface's key (surfaceKey) with its record, in listAdInfo order.
    using SurfaceEntry = std::pair<engine::Weak<engine::GameObject>, std::shared_ptr<BaseAdInfo>>;
    const std::optional<std::vector<SurfaceEntry>>& dicAds() const { return dicAds_; }

    // Copies the scene fields of `original` (a template) onto this board, whose object is a copy of the
    // original's: references into the original's tree (frame objects, surface renderers) are taken to
    // the matching places of this board's tree; others are kept.
    virtual void copyFrom(const BaseAdCanvasObject& original);

protected:
    // The object at the same place in `toRoot`'s tree as `object` in `fromRoot`'s (null when the copy has
    // no such place); null stays null and an object outside `fromRoot`'s tree is kept. copyFrom uses it
    // to point a copy's references at its own parts.
    static engine::GameObject* remapObject(const engine::GameObject& fromRoot, engine::GameObject& toRoot,
                                           engine::GameObject* object);
    // The same for a component: the first of its type on the remapped object (kept when outside the tree).
    template <typename T>
    static engine::Weak<T> remapComponent(const engine::GameObject& fromRoot, engine::GameObject& toRoot,
                                          const engine::Weak<T>& component) {
        T* original = component.get();
        if (!original) return {};
        engine::GameObject* object = remapObject(fromRoot, toRoot, &original->gameObject());
        if (object == &original->gameObject()) return component;
        return engine::Weak<T>(object ? object->getComponent<T>() : nullptr);
    }

    // The network's rule for the loaded state at initAds; the default keeps it.
    virtual void settleLoaded(const std::shared_ptr<const engine::Texture2D>& /*ttdf*/) {}
    // The object a surface is keyed by in dicAds: the object of its ad renderer (null: left out).
    virtual engine::GameObject* surfaceKey(const BaseAdInfo& info) const;
    // Whether showAds switches the default-picture renderers on (the coordinator's useMyDefault).
    bool defaultPictureWanted() const;
    void onDestroy() override;

private:
    engine::Weak<BaseAdCanvas> adCanvasHelper_;
    std::optional<std::vector<SurfaceEntry>> dicAds_;
};

}  // namespace mygame::sdk
