#pragma once
// The base of every in-scene ad network helper. The coordinator (AdCanvasHelper) registers helpers by
// their network (TypeAdCanvas) and calls the virtual operations below; a network implements them.
//
// Every helper keeps its boards (BaseAdCanvasObject) in pools, one per board shape: boards in use and
// free boards. The scene's templates, one per shape, are the first free boards; a request takes a free
// board, preferring one that already has an ad, or copies the template of the shape; a returned board is
// deactivated and kept. A network's pool rules (poolRules) say which shape its boards pool under, how many
// may be in use, where a board stands and how it faces; the house network adds a view test
// (acceptsPosition) and a step after each hand-out (afterHandOut). Boards and templates are held weakly,
// so one destroyed by the scene is skipped. Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ads/surfaces/AdCanvasSize.h"
#include "ads/surfaces/AdCanvasTransform.h"
#include "ads/surfaces/AdCanvasType.h"
#include "ads/surfaces/BaseAdCanvasObject.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/Camera.h"
#include "platform/engine/ui/Geometry.h"

namespace mygame::sdk {

class BaseAdCanvas : public engine::Component {
public:
    // The boards of one shape, in the order they joined the list.
    struct ObjectWithType {
        std::vector<engine::Weak<BaseAdCanvasObject>> listAds;
    };

    // What a network does differently with its pool.
    struct PoolRules {
        std::string defaultPlacement;   // the placement templates are set up with
        bool poolUnder6x5 = false;      // every request uses the Size6x5 pool, whatever its shape
        size_t useLimit = 15;           // a hand-out is refused while this many boards are in use
        engine::Vector3 offset{};       // added to the requested position
        bool alwaysFace = false;        // facing mode 1 instead of the requested mode
        bool freshSurfaces = true;      // a board copied from a template starts with isLoadDefault false
    };

    AdCanvasType TypeAdCanvas = AdCanvasType::GadsMe;

    // ---- The network's operations, called by the coordinator ----
    virtual void onAwake() = 0;
    // onStart, onUpdate and initClick do nothing unless a network has work there.
    virtual void onStart() {}
    virtual void onChangeCamera(engine::Camera* newCamera) = 0;
    virtual void onShowCmpNative() = 0;
    virtual void onCMPOK(const std::string& iABTCv2String) = 0;
    virtual void onUpdate() {}
    virtual BaseAdCanvasObject* genAd(AdCanvasSize type, const std::string& placement, engine::Vector3 pos,
                                      bool isDisableObj, engine::Vector3 forward, AdCanvasTransform* target = nullptr,
                                      int32_t stateLookat = 0, bool isFloowY = false) = 0;
    virtual void initClick(bool /*isClick*/) {}
    // Returns a board to the pool: it leaves the use list of its shape, joins the free list and is
    // deactivated; a board that is not in use is left as it is.
    virtual void freeAd(BaseAdCanvasObject* ad);
    // Returns every board in use, each use list from its last board to its first.
    virtual void freeAll();

    // ---- The pool ----
    std::vector<engine::Weak<BaseAdCanvasObject>> AdsTemplates;  // set in the scene, one per shape
    std::map<AdCanvasSize, ObjectWithType> listAdsFree;
    std::map<AdCanvasSize, ObjectWithType> listAdsUse;
    engine::Weak<engine::Camera> mainCamera;

    // Hands out a board for the request, or none (no pool for the shape, the use limit reached, no
    // template to copy, or a position the network refuses). Refusals log nothing.
    BaseAdCanvasObject* getAdsWithType(AdCanvasSize type, const std::string& placement, engine::Vector3 pos,
                                       engine::Vector3 forward, AdCanvasTransform* target, int32_t stateLookat,
                                       bool isFloowY);
    // The first live template of the shape, or none.
    BaseAdCanvasObject* getTemplate(AdCanvasSize type) const;

    virtual PoolRules poolRules() const = 0;

protected:
    // Sets the pool up from the templates: each is set up with this helper, the default placement and
    // the coordinator's default texture, becomes the first free board of its shape and is deactivated.
    // Networks call it from onAwake.
    void setUpPool();
    virtual bool acceptsPosition(engine::Vector3 /*pos*/) const { return true; }
    virtual void afterHandOut(BaseAdCanvasObject& /*board*/) {}

private:
    BaseAdCanvasObject* makeFromTemplate(BaseAdCanvasObject& tmpl, const std::string& placement, engine::Vector3 pos);
};

}  // namespace mygame::sdk
