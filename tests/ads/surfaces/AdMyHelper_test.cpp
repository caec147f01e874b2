// The house in-scene network: house boards pooled under one shape, raised 7 units and always facing
// their target; loaded when their content is switched on, also on a copied board; the view test with the
// helper's stored camera and the main camera for the canvases; the nine-part frame; the consent lines.
#include "ads/surfaces/AdMyHelper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "ads/surfaces/AdCanvasHelper.h"
#include "ads/surfaces/AdCanvasTransform.h"
#include "ads/surfaces/AdMyFaceSize.h"
#include "ads/surfaces/AdMyInfo.h"
#include "ads/surfaces/AdMyNativeOb.h"
#include "ads/surfaces/AdMyObject.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Camera.h"
#include "platform/engine/ui/Canvas.h"
#include "sdk/core/PlayerPrefsBase.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using mygame::sdk::AdCanvasHelper;
using mygame::sdk::AdCanvasSize;
using mygame::sdk::AdCanvasTransform;
using mygame::sdk::AdMyFaceSize;
using mygame::sdk::AdMyHelper;
using mygame::sdk::AdMyInfo;
using mygame::sdk::AdMyNativeOb;
using mygame::sdk::AdMyObject;
using mygame::sdk::BaseAdCanvasObject;

// A house board template: House > Body > Panel > Face (with its canvas), the house content beside the
// body (off until the content arrives) and one frame object.
AdMyObject& makeHouseTemplate(GameObject& parent) {
    // Every part hangs below the board's object, so a copied board brings its own face, canvas,
    // content and frame; the copy tests compare these with the template's.
    GameObject& ob = GameObject::create("House", &parent);
    AdCanvasTransform::ensure(ob);
    auto& board = ob.addComponent<AdMyObject>();
    board.adType = AdCanvasSize::Size6x5;
    GameObject& body = GameObject::create("Body", &ob);
    GameObject& panel = GameObject::create("Panel", &body);
    GameObject& face = GameObject::create("Face", &panel);
    auto& canvas = face.addComponent<engine::Canvas>();
    auto info = std::make_shared<AdMyInfo>();
    info->face = engine::Weak<GameObject>(&face);
    info->cvAd = engine::Weak<engine::Canvas>(&canvas);
    board.listAdInfo.push_back(info);
    GameObject& content = GameObject::create("Content", &ob);
    // Switched off before its component is added, so the arrival of the content is an event that a
    // test triggers with setActive(true) and the unloaded state can be checked first.
    content.setActive(false);
    content.addComponent<AdMyNativeOb>().adOb = engine::Weak<AdMyObject>(&board);
    board.listObBoard.emplace_back(&GameObject::create("Frame", &ob));
    return board;
}

// One house template and its helper under a started coordinator. The pointers own nothing: the
// objects belong to the scene, so use them only while the HouseWorld exists.
struct HouseWorld {
    HouseWorld() {
        mygame::sdk::PlayerPrefsBase::Instance().setString("cf_list_adcanvas", "5");
        GameObject& camOb = GameObject::create("MainCamera");
        // The tag makes this the main camera; the side camera has none, so a test can tell which
        // of the two a canvas received.
        camOb.setTag("MainCamera");
        mainCam = &camOb.addComponent<engine::Camera>();
        otherCam = &GameObject::create("SideCamera").addComponent<engine::Camera>();
        boards = &GameObject::create("Boards");
        house = &makeHouseTemplate(*boards);
        net = &GameObject::create("AdMyHelper").addComponent<AdMyHelper>();
        net->AdsTemplates = {engine::Weak<BaseAdCanvasObject>(house)};
        GameObject& ob = GameObject::create("AdCanvasHelper");
        // The coordinator's object stays inactive until the helper is in its list, as it would
        // otherwise wake with an empty one. The step at the end runs the first frame, after which
        // the template is set up.
        ob.setActive(false);
        coordinator = &ob.addComponent<AdCanvasHelper>();
        coordinator->listAdRes.emplace_back(net);
        ob.setActive(true);
        world.step();
    }

    // Asks the helper's pool directly, because genAd gives no house board. A refusal stays null,
    // since dynamic_cast of a null pointer is null.
    AdMyObject* take(Vector3 pos = {0, 2, 5}, AdCanvasSize shape = AdCanvasSize::Size6x5,
                     AdCanvasTransform* target = nullptr, int stateLookat = 0) {
        return dynamic_cast<AdMyObject*>(net->getAdsWithType(shape, "cv_house", pos, {0, 0, 1}, target, stateLookat, false));
    }
    // Needs a first entry that is present and not empty; the test with an empty entry reads the
    // template's surface at index 1 instead.
    static GameObject* faceOf(AdMyObject& b) { return dynamic_cast<AdMyInfo&>(*b.listAdInfo.at(0)).face.get(); }
    static engine::Canvas* canvasOf(AdMyObject& b) { return dynamic_cast<AdMyInfo&>(*b.listAdInfo.at(0)).cvAd.get(); }
    static GameObject* contentOf(AdMyObject& b) { return b.gameObject().findChild("Content"); }

    testing_support::TestWorld world;
    engine::Camera* mainCam = nullptr;
    engine::Camera* otherCam = nullptr;
    GameObject* boards = nullptr;
    AdMyObject* house = nullptr;
    AdMyHelper* net = nullptr;
    AdCanvasHelper* coordinator = nullptr;
};

TEST(AdMyHelper, BoardsPoolUnderOneShapeStandSevenUnitsUpAndAlwaysFaceTheirTarget) {
    HouseWorld w;
    EXPECT_EQ(AdMyHelper::Instance(), w.net);
    EXPECT_EQ(w.house->placement, "cvgd_default");
    EXPECT_TRUE(w.world.log().contains("mysdk: adcv AdMy init House"));
    // The rotation never reaches house boards through genAd.
    EXPECT_EQ(AdCanvasHelper::GenAd(AdCanvasSize::Size6x5, "cv", {0, 2, 5}, false, {0, 0, 1}), nullptr);

    GameObject& targetOb = GameObject::create("Player");
    AdCanvasTransform& target = AdCanvasTransform::ensure(targetOb);
    target.setPosition({10, 0, 5});
    AdMyObject* first = w.take({0, 2, 5}, AdCanvasSize::Size32x5, &target, 0);  // any shape: the 6x5 pool
    ASSERT_EQ(first, w.house);
    // The height is the asked 2 plus 7, while pos keeps the asked point. The mode passed was 0 and
    // the board holds 1, so the helper overrides the caller's choice.
    EXPECT_EQ(first->transform().position(), (Vector3{0, 9, 5}));
    EXPECT_EQ(first->pos, (Vector3{0, 2, 5}));
    EXPECT_EQ(first->stateLoockat, 1);
    EXPECT_EQ(first->placement, "cv_house");
    ASSERT_EQ(w.net->listAdsUse[AdCanvasSize::Size6x5].listAds.size(), 1u);
    EXPECT_FALSE(w.net->listAdsUse.contains(AdCanvasSize::Size32x5));

    // Mode 1 faces the target at every step (the house helper's own step drives nothing).
    first->onUpdate();
    // The board stands at x 0, z 5 and the target at x 10, z 5: an offset of 10 along x and 0
    // along z is a yaw of 90 degrees. The difference in height does not enter the yaw.
    EXPECT_NEAR(first->transform().eulerAngles().y, 90.0f, 1e-3);
    target.setPosition({0, 0, -20});
    first->onUpdate();
    // The offset is now 0 along x and -25 along z, a half turn. It may be reported as 180 or -180;
    // adding 360 and taking the remainder maps both to 180.
    EXPECT_NEAR(std::fmod(first->transform().eulerAngles().y + 360.0f, 360.0f), 180.0f, 1e-3);
    EXPECT_EQ(first->stateLoockat, 1);

    // Fifteen in use at most; a returned board makes room again.
    std::vector<AdMyObject*> more;
    // One board is already in use, so these 14 make 15 and the next request is refused. No camera
    // is stored, so the view test cannot be the reason.
    for (int i = 0; i < 14; ++i) more.push_back(w.take({0, 0, 1}));
    for (AdMyObject* b : more) ASSERT_NE(b, nullptr);
    EXPECT_EQ(w.take({0, 0, 1}), nullptr);
    w.net->freeAd(more.back());
    EXPECT_EQ(w.take({0, 0, 1}), more.back());
}

TEST(AdMyHelper, ABoardIsLoadedAndShownWhenItsContentIsSwitchedOn) {
    HouseWorld w;
    AdMyObject* board = w.take();
    ASSERT_EQ(board, w.house);
    EXPECT_FALSE(board->isLoaded());
    EXPECT_FALSE(HouseWorld::faceOf(*board)->activeSelf());
    EXPECT_FALSE(board->listObBoard[0]->activeSelf());

    // A copied board has its own face and content: switching its content on loads the copy only.
    AdMyObject* copy = w.take({1, 1, 1});
    // The template itself is in use by now, so the pool has to copy it to serve this request.
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, board);
    ASSERT_NE(HouseWorld::faceOf(*copy), HouseWorld::faceOf(*board));
    EXPECT_TRUE(HouseWorld::faceOf(*copy)->isChildOf(copy->gameObject()));
    EXPECT_NE(HouseWorld::canvasOf(*copy), HouseWorld::canvasOf(*board));
    EXPECT_FALSE(copy->isLoaded());
    // The copy's content must lead to the copy's board: if its reference still pointed at the
    // template, the checks on the first board below would find that one loaded.
    HouseWorld::contentOf(*copy)->setActive(true);
    EXPECT_TRUE(copy->isLoaded());
    EXPECT_TRUE(HouseWorld::faceOf(*copy)->activeSelf());
    EXPECT_FALSE(board->isLoaded());
    EXPECT_FALSE(HouseWorld::faceOf(*board)->activeSelf());

    HouseWorld::contentOf(*board)->setActive(true);
    EXPECT_TRUE(board->isLoaded());
    EXPECT_TRUE(HouseWorld::faceOf(*board)->activeSelf());
    EXPECT_TRUE(board->listObBoard[0]->activeSelf());
    EXPECT_TRUE(w.world.log().contains("mysdk: adcv AdMy showAds House"));

    // Off and on again: it simply shows again.
    board->hideAds();
    EXPECT_FALSE(HouseWorld::faceOf(*board)->activeSelf());
    HouseWorld::contentOf(*board)->setActive(false);
    HouseWorld::contentOf(*board)->setActive(true);
    EXPECT_TRUE(HouseWorld::faceOf(*board)->activeSelf());

    // Returned and handed out again, a loaded board shows at once, frame hidden when asked.
    w.net->freeAd(board);
    // The copy is still in use, so the returned board is the one that comes back. The flag is set
    // before the set-up call, which has to respect it when it shows the board.
    board->disableObj = true;
    ASSERT_EQ(w.take({0, 1, 3}), board);
    board->initAds(w.net, "cv_again", nullptr);
    EXPECT_TRUE(HouseWorld::faceOf(*board)->activeSelf());
    EXPECT_FALSE(board->listObBoard[0]->activeSelf());

    // A board never set up only records the flag.
    GameObject& loose = GameObject::create("Loose");
    auto& lone = loose.addComponent<AdMyObject>();
    lone.setAdLoaded();
    EXPECT_TRUE(lone.isAdLoaded);
    EXPECT_EQ(lone.dicAds(), std::nullopt);
    lone.onchangeCamera(w.mainCam);  // nothing before set-up
}

TEST(AdMyHelper, ACopyOfATemplateWithAnEmptySurfaceEntryPointsAtItsOwnFaceAndCanvas) {
    HouseWorld w;
    // The scene's list may hold an empty entry; the copy leaves it out.
    w.house->listAdInfo.insert(w.house->listAdInfo.begin(), nullptr);
    AdMyObject* board = w.take();
    AdMyObject* copy = w.take({1, 1, 1});
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, board);
    // The template has two entries and the copy one, so the copy's entry 0 answers the template's
    // entry 1. Pairing the two lists by index would match the wrong surfaces.
    ASSERT_EQ(copy->listAdInfo.size(), 1u);
    const auto& theirs = dynamic_cast<AdMyInfo&>(*w.house->listAdInfo.at(1));
    EXPECT_TRUE(HouseWorld::faceOf(*copy)->isChildOf(copy->gameObject()));
    EXPECT_NE(HouseWorld::faceOf(*copy), theirs.face.get());
    EXPECT_NE(HouseWorld::canvasOf(*copy), theirs.cvAd.get());
}

TEST(AdMyHelper, TheViewTestUsesTheStoredCameraAndTheCanvasesGetTheMainCamera) {
    struct Case {
        const char* what;
        Vector3 pos;
        bool handedOut;
    };
    // The view test is made on the asked point, not the raised one. In the first case the board
    // ends at y 9, 5 units deep; as y 5 at that depth is already the top edge, testing the raised
    // point would refuse it.
    const Case cases[] = {
        {"in view", {0, 2, 5}, true},
        {"behind the camera", {0, 2, -1}, false},
        {"on the camera's plane", {0, 2, 0}, false},
        {"right of the view", {20, 2, 5}, false},
        {"above the view", {0, 5, 5}, false},  // the top edge: viewport y exactly 1
    };
    for (const Case& c : cases) {
        HouseWorld w;
        // The side camera is stored while the main camera exists too, which separates their roles:
        // the stored one decides about the view, the main one goes to the canvases.
        w.net->onChangeCamera(w.otherCam);
        AdMyObject* board = w.take(c.pos);
        EXPECT_EQ(board != nullptr, c.handedOut) << c.what;
        if (board) {
            EXPECT_EQ(board->transform().position(), (Vector3{c.pos.x, c.pos.y + 7, c.pos.z})) << c.what;
            EXPECT_EQ(HouseWorld::canvasOf(*board)->worldCamera(), w.mainCam) << c.what;
        }
    }

    // Without a stored camera no view test is made and the canvases are left alone.
    HouseWorld w;
    AdMyObject* behind = w.take({0, 2, -1});
    ASSERT_NE(behind, nullptr);
    EXPECT_EQ(HouseWorld::canvasOf(*behind)->worldCamera(), nullptr);
    // Through the coordinator: the helpers get the new camera.
    w.net->freeAd(behind);
    AdCanvasHelper::OnChangeCamera(w.otherCam);
    EXPECT_EQ(w.net->mainCamera.get(), w.otherCam);
    // The board is free again, so the pool could serve this request; the refusal comes from the
    // view test with the newly stored camera.
    EXPECT_EQ(w.take({0, 2, -1}), nullptr);
}

TEST(AdMyHelper, TheNinePartFrameFollowsTheSizeAndNeverMirrorsItsCentre) {
    testing_support::TestWorld world;
    GameObject& frameOb = GameObject::create("Frame");
    auto& frame = frameOb.addComponent<AdMyFaceSize>();
    // The parts are children of the frame's object, which stands at the origin, so the world
    // positions read below equal the offsets that the frame gives them.
    auto part = [&frameOb](const char* name) {
        return engine::Weak<AdCanvasTransform>(&AdCanvasTransform::ensure(GameObject::create(name, &frameOb)));
    };
    frame.center = part("center");
    frame.connerTL = part("TL");
    frame.connerTR = part("TR");
    frame.connerBL = part("BL");
    frame.connerBR = part("BR");
    frame.top = part("top");
    frame.buttom = part("buttom");
    frame.left = part("left");
    frame.right = part("right");
    const Vector3 cornerScale{1, 1, 1};

    // The first frame sizes it to sizeAd.
    frame.sizeAd = {2.0f, 1.0f};
    world.step();
    // Along each axis the centre's stretch is twice the size less 1: 2 x 2 - 1 = 3 and 2 x 1 - 1 =
    // 1. The outer parts sit at half the size less 0.125, here 1 - 0.125 = 0.875.
    EXPECT_EQ(frame.center->localScale(), (Vector3{3, 1, 0.2f}));
    EXPECT_EQ(frame.left->position(), (Vector3{0.875f, 0, 0}));

    struct Case {
        // The table gives one part of each pair and the loop mirrors it for the other. The left
        // parts lie on positive x. An edge stretches along its own x scale, so leftScale follows
        // the height.
        Vector2 size;
        Vector3 centre, tl, br, topPos, topScale, leftPos, leftScale;
    };
    const Case cases[] = {
        {{1, 1}, {1, 1, 0.2f}, {0.375f, 0.375f, 0}, {-0.375f, -0.375f, 0}, {0, 0.375f, 0}, {1, 1, 0.2f},
         {0.375f, 0, 0}, {1, 1, 0.2f}},
        {{0.5f, 0.5f}, {0, 0, 0.2f}, {0.125f, 0.125f, 0}, {-0.125f, -0.125f, 0}, {0, 0.125f, 0}, {0, 1, 0.2f},
         {0.125f, 0, 0}, {0, 1, 0.2f}},
        // Below 0.5 the stretch stays at 0 instead of turning negative.
        {{0.25f, 3}, {0, 5, 0.2f}, {0, 1.375f, 0}, {0, -1.375f, 0}, {0, 1.375f, 0}, {0, 1, 0.2f},
         {0, 0, 0}, {5, 1, 0.2f}},
    };
    // For {0.25, 3} the plain rule gives 2 x 0.25 - 1 = -0.5, held at 0, and 2 x 3 - 1 = 5; the
    // offsets are 0.125 - 0.125 = 0 and 1.5 - 0.125 = 1.375.
    for (const Case& c : cases) {
        frame.setSize(c.size);
        EXPECT_EQ(frame.sizeAd.x, c.size.x);
        EXPECT_EQ(frame.center->position(), (Vector3{0, 0, 0}));
        EXPECT_EQ(frame.center->localScale(), c.centre) << c.size.x;
        EXPECT_EQ(frame.connerTL->position(), c.tl) << c.size.x;
        EXPECT_EQ(frame.connerTR->position(), (Vector3{-c.tl.x, c.tl.y, 0})) << c.size.x;
        EXPECT_EQ(frame.connerBL->position(), (Vector3{c.tl.x, -c.tl.y, 0})) << c.size.x;
        EXPECT_EQ(frame.connerBR->position(), c.br) << c.size.x;
        EXPECT_EQ(frame.connerTL->localScale(), cornerScale);
        EXPECT_EQ(frame.top->position(), c.topPos) << c.size.x;
        EXPECT_EQ(frame.buttom->position(), (Vector3{0, -c.topPos.y, 0})) << c.size.x;
        EXPECT_EQ(frame.top->localScale(), c.topScale) << c.size.x;
        EXPECT_EQ(frame.buttom->localScale(), c.topScale) << c.size.x;
        EXPECT_EQ(frame.left->position(), c.leftPos) << c.size.x;
        EXPECT_EQ(frame.right->position(), (Vector3{-c.leftPos.x, 0, 0})) << c.size.x;
        EXPECT_EQ(frame.left->localScale(), c.leftScale) << c.size.x;
        EXPECT_EQ(frame.right->localScale(), c.leftScale) << c.size.x;
    }

    // A size that is not finite changes nothing.
    frame.setSize({std::numeric_limits<float>::quiet_NaN(), 1});
    EXPECT_EQ(frame.sizeAd.y, 3.0f);
    EXPECT_EQ(frame.center->localScale(), (Vector3{0, 5, 0.2f}));
}

TEST(AdMyHelper, ConsentIsLoggedByItsLengthOnly) {
    HouseWorld w;
    // The first call brings the dialog notice, the second the consent text. CONSENT-STRING has 14
    // characters, the number logged; the last check makes sure that no line holds the text itself.
    w.coordinator->onShowCmp(0, "");
    w.coordinator->onShowCmp(1, "CONSENT-STRING");
    EXPECT_TRUE(w.world.log().contains("mysdk: adcv AdMy onShowCmpiOS"));
    EXPECT_TRUE(w.world.log().contains("mysdk: adcv AdMy onCMPOK len=14"));
    EXPECT_TRUE(w.world.log().containing("CONSENT-STRING").empty());
}

}  // namespace
