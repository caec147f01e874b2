// Pointer input through the event system: injected touches delivered in the input phase of the next
// frame, drags from one object to another, clicks against drags, and the game's drag-and-drop shape
// (an icon carried in a drag layer, the slot under the finger found by its tag).
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Screen.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/CanvasScaler.h"
#include "platform/engine/ui/Input.h"
#include "tests/platform/engine/ui/UITestScene.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::EventSystem;
using engine::Input;
using engine::PointerEventData;
using engine::RectTransform;
using engine::Vector2;
using uitest::expectNear;
using uitest::imageBox;
using uitest::Recorder;
using Trace = std::vector<std::string>;

// Writes "<frame>:update" so that a trace shows which frame phase events came in.
class FrameMarker : public engine::Component {
public:
    explicit FrameMarker(Trace& trace) : trace_(&trace) {}
    void update() override { trace_->push_back(std::to_string(engine::Time::frameCount()) + ":update"); }

private:
    // Points at the test's own trace, which the recorders share, so the order of entries is the
    // order of calls across all the components.
    Trace* trace_;
};

// Only draggable: the press of a child button stays the button's until a drag begins.
class DragOnly : public engine::Component, public engine::IBeginDragHandler, public engine::IDragHandler, public engine::IEndDragHandler {
public:
    explicit DragOnly(Trace& trace) : trace_(&trace) {}
    void onBeginDrag(PointerEventData&) override { trace_->push_back(name() + ".beginDrag"); }
    void onDrag(PointerEventData&) override { trace_->push_back(name() + ".drag"); }
    void onEndDrag(PointerEventData&) override { trace_->push_back(name() + ".endDrag"); }

private:
    Trace* trace_;
};

// The world is a member, so it exists before the constructor body creates objects in it. The event
// system and canvas made there serve the whole test; a test that runs several cases has to clean
// up the canvas and the trace itself.
class UIDragTest : public ::testing::Test {
protected:
    UIDragTest() {
        engine::Screen::setResolution(400, 300);
        events = &engine::GameObject::create("EventSystem").addComponent<EventSystem>();
        canvas = &uitest::makeCanvas("Canvas").rectTransform();
    }
    testing_support::TestWorld world;
    EventSystem* events = nullptr;
    RectTransform* canvas = nullptr;
    Trace trace;
};

// One gesture is spread over frames 2 to 6 with one injected event in each, so every trace entry
// can be tied to its cause. The marker's update closes each frame and shows that the pointer
// events came before it.
TEST_F(UIDragTest, ADragFromOneObjectToAnotherArrivesFrameByFrameBeforeTheUpdates) {
    auto& source = imageBox(*canvas, "Source", {20, 20, 60, 60}).gameObject().addComponent<Recorder>(trace);
    imageBox(*canvas, "Target", {300, 200, 60, 60}).gameObject().addComponent<Recorder>(trace);
    engine::GameObject::create("Marker").addComponent<FrameMarker>(trace);
    world.step();  // frame 1
    trace.clear();

    Input::pointerDown(0, 50, 50);
    EXPECT_TRUE(trace.empty());  // queued until the next frame's input phase
    EXPECT_EQ(Input::pendingCount(), 1u);
    EXPECT_EQ(Input::touchCount(), 0);
    world.step();  // 2
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_TRUE(Input::isPointerHeld());
    // The pointer went down at x 50, so it has moved 9 pixels. Frame 3 therefore holds nothing but
    // the update.
    Input::pointerMove(0, 59, 50);  // 9 pixels: below the threshold
    world.step();  // 3
    // Now 100 pixels across and 50 up from the press, well past the threshold: beginDrag and the
    // first drag both arrive in frame 4.
    Input::pointerMove(0, 150, 100);
    world.step();  // 4
    Input::pointerMove(0, 330, 230);
    world.step();  // 5
    // The release is at the last drag point, so no further drag is sent. The target gets its drop
    // before the source gets endDrag.
    Input::pointerUp(0, 330, 230);
    world.step();  // 6
    EXPECT_EQ(Input::touchCount(), 0);
    world.step();  // 7

    EXPECT_EQ(trace, (Trace{"2:Source.down", "2:update", "3:update", "4:Source.beginDrag", "4:Source.drag", "4:update",
                            "5:Source.drag", "5:update", "6:Source.up", "6:Target.drop", "6:Source.endDrag", "6:update",
                            "7:update"}));

    // The source has seen down, beginDrag, drag, drag, so index 1 is the beginDrag and index 3 the
    // second drag.
    const PointerEventData& begin = source.seen[1];
    expectNear(begin.position, {150, 100});
    expectNear(begin.pressPosition, {50, 50});
    // The delta counts from the pointer's previous position, not from the press: 150 - 59 = 91 and
    // 100 - 50 = 50. The small move that started no drag still moved the reference point.
    expectNear(begin.delta, {91, 50});
    EXPECT_TRUE(begin.dragging);
    EXPECT_FALSE(begin.eligibleForClick);
    EXPECT_EQ(begin.pointerDrag.get(), &source.gameObject());
    EXPECT_EQ(begin.pressEventCamera.get(), nullptr);  // an overlay canvas has no camera
    const PointerEventData& second = source.seen[3];
    expectNear(second.delta, {180, 130});
    // The raycast follows the finger and already names Target, while the drag events keep going to
    // Source, where the press was.
    EXPECT_EQ(second.pointerCurrentRaycast.gameObject->name(), "Target");
}

// One gesture that starts at press, with the clicks expected on "Button" and the exact events the
// scroll must log. The list of moves must not be empty, because its last point is read for the
// release.
struct ClickCase {
    const char* what;
    Vector2 press;
    std::vector<Vector2> moves;  // one per frame after the down, the last point is also the up's
    bool interactable;
    bool groupInteractable;
    int clicks;
    Trace scrollEvents;
};

TEST_F(UIDragTest, AClickIsDownAndUpOnTheSameTargetWithoutADrag) {
    // The threshold is 10 pixels from the press, and reaching it is enough: (69, 60) is 9 away and
    // still clicks, (70, 60) is exactly 10 and drags. Coming back to the press point does not
    // restore the click. Going from x 78 to 82 is no drag, but it leaves the button, which ends at
    // 80, so there is no click either.
    const ClickCase cases[] = {
        {"tap", {60, 60}, {{60, 60}}, true, true, 1, {}},
        {"wobble below the threshold", {60, 60}, {{65, 63}, {69, 60}}, true, true, 1, {}},
        {"moved exactly the threshold", {60, 60}, {{70, 60}, {60, 60}}, true, true, 0,
         {"Scroll.beginDrag", "Scroll.drag", "Scroll.drag", "Scroll.endDrag"}},
        {"dragged away and back", {60, 60}, {{60, 120}, {60, 60}}, true, true, 0,
         {"Scroll.beginDrag", "Scroll.drag", "Scroll.drag", "Scroll.endDrag"}},
        {"released just off the button, no drag", {78, 60}, {{82, 60}}, true, true, 0, {}},
        {"dragged onto the other button", {60, 60}, {{160, 60}}, true, true, 0, {"Scroll.beginDrag", "Scroll.drag", "Scroll.endDrag"}},
        {"not interactable", {60, 60}, {{60, 60}}, false, true, 0, {}},
        {"in a group that is not interactable", {60, 60}, {{60, 60}}, true, false, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A scrolling list (drag only) holding two buttons: "Button" at x 40..80 and "Other" at 140..180.
        RectTransform& scroll = imageBox(*canvas, "Scroll", {0, 0, 400, 300}).rectTransform();
        scroll.gameObject().addComponent<DragOnly>(trace);
        auto& group = scroll.gameObject().addComponent<engine::CanvasGroup>();
        // The group sits on the scroll, above both buttons. Locking it must stop the button just
        // as its own interactable flag does.
        group.setInteractable(c.groupInteractable);
        auto& button = imageBox(scroll, "Button", {40, 40, 40, 40}).gameObject().addComponent<engine::Button>();
        auto& other = imageBox(scroll, "Other", {140, 40, 40, 40}).gameObject().addComponent<engine::Button>();
        button.setInteractable(c.interactable);
        int clicks = 0, otherClicks = 0;
        // The listeners refer to counters local to this iteration. The buttons are destroyed at
        // its end, before the next case makes new counters.
        button.onClick().addListener([&] { ++clicks; });
        other.onClick().addListener([&] { ++otherClicks; });
        trace.clear();

        Input::pointerDown(0, c.press.x, c.press.y);
        world.step();
        EXPECT_EQ(button.isPressed(), c.interactable && c.groupInteractable);
        // Stops one short of the end, since the last point belongs to the release. With a single
        // point no move is sent at all, and a far release alone must still produce beginDrag, drag
        // and endDrag, as in the case that ends on the other button.
        for (size_t i = 0; i + 1 < c.moves.size(); ++i) {
            Input::pointerMove(0, c.moves[i].x, c.moves[i].y);
            world.step();
        }
        Input::pointerUp(0, c.moves.back().x, c.moves.back().y);
        world.step();

        EXPECT_EQ(clicks, c.clicks);
        EXPECT_EQ(otherClicks, 0);
        EXPECT_FALSE(button.isPressed());
        EXPECT_EQ(trace, c.scrollEvents);
        // The scroll covers the whole screen. It is removed, and a frame is run, before the next
        // case builds its own in the same place.
        engine::destroy(scroll.gameObject());
        world.step();
    }
}

// The pointer is still held when the press is checked, so it is the start of the drag that
// releases the button, not an up. The scroll logs no down because it handles only drags.
TEST_F(UIDragTest, ADragStartedOnAButtonReleasesItsPressAtOnce) {
    RectTransform& scroll = imageBox(*canvas, "Scroll", {0, 0, 400, 300}).rectTransform();
    scroll.gameObject().addComponent<DragOnly>(trace);
    auto& button = imageBox(scroll, "Button", {40, 40, 40, 40}).gameObject().addComponent<engine::Button>();
    const engine::Color pressed = button.colors().pressedColor;
    Input::pointerDown(0, 60, 60);
    world.step();
    EXPECT_TRUE(button.isPressed());
    EXPECT_EQ(button.targetGraphic()->stateTint(), pressed);
    Input::pointerMove(0, 60, 100);
    world.step();
    EXPECT_FALSE(button.isPressed());
    EXPECT_EQ(button.targetGraphic()->stateTint(), engine::Color::white());
    EXPECT_EQ(trace, (Trace{"Scroll.beginDrag", "Scroll.drag"}));
}

// The game's skill item: its icon is carried in a layer above the screens and dropped on the slot
// (tagged "Quilbet") under the finger.
class DraggedIcon : public engine::Component,
                    public engine::IBeginDragHandler,
                    public engine::IDragHandler,
                    public engine::IEndDragHandler {
public:
    RectTransform* icon = nullptr;
    RectTransform* layer = nullptr;
    std::vector<std::string> hovered;  // the tagged object under the finger at each drag
    std::string dropped;
    // Name of the first raycast hit at the latest drag, tagged or not.
    std::string frontMost;
    engine::Camera* camera = nullptr;

    void onBeginDrag(PointerEventData& e) override {
        camera = e.pressEventCamera.get();
        // Keeps the icon's local values, so its centred anchors and pivot now refer to the layer.
        // The zero position lasts only until the first onDrag, which comes in the same frame.
        icon->setParent(layer, false);
        icon->setAnchoredPosition({0, 0});
    }
    void onDrag(PointerEventData& e) override {
        Vector2 local;
        // The layer covers the canvas, and its local points are measured from its centre, as is
        // the icon's anchored position, so the result can be used directly. With an 800 x 600
        // screen at scale 2, screen (280, 380) is (-120, 80) pixels from the centre, which is
        // (-60, 40) units.
        ASSERT_TRUE(engine::RectTransformUtility::screenPointToLocalPointInRectangle(*layer, e.position,
                                                                                    e.pressEventCamera.get(), local));
        icon->setAnchoredPosition(local);
        // Looked up after the icon has moved, so the icon itself is the front hit under the
        // finger.
        hovered.push_back(taggedUnder(e, &frontMost));
    }
    void onEndDrag(PointerEventData& e) override {
        // The icon goes home whether or not a slot was hit. The lookup uses the event's position,
        // so moving the icon first does not change which slot is found.
        icon->setParent(&RectTransform::ensure(gameObject()), false);
        icon->setAnchoredPosition({0, 0});
        dropped = taggedUnder(e, nullptr);
    }

private:
    // Returns the name of the first hit with the slot tag, or "-" when there is none. The name of
    // the front hit goes into first, which may be null and is left as it was when nothing is hit.
    static std::string taggedUnder(const PointerEventData& e, std::string* first) {
        std::vector<engine::RaycastResult> results;
        EventSystem::current()->raycastAll(e, results);
        if (first && !results.empty()) *first = results.front().gameObject->name();
        // The carried icon has no such tag, so the search passes over it to the slot behind.
        for (const auto& r : results)
            if (r.gameObject->compareTag("Quilbet")) return r.gameObject->name();
        return "-";
    }
};

TEST_F(UIDragTest, TheGameCarriesAnIconInADragLayerAndFindsTheTaggedSlotUnderTheFinger) {
    // Canvas units are half a pixel: local points and screen points differ. The canvas is drawn by a
    // camera, which its events carry.
    engine::Screen::setResolution(800, 600);
    engine::Canvas& c = *canvas->gameObject().getComponent<engine::Canvas>();
    c.setScaleFactor(2.0f);
    auto& cameraObject = engine::GameObject::create("Camera");
    cameraObject.setTag("MainCamera");
    auto& camera = cameraObject.addComponent<engine::Camera>();
    c.setRenderMode(engine::RenderMode::ScreenSpaceCamera);
    c.setWorldCamera(&camera);
    RectTransform& list = uitest::box(*canvas, "List", {0, 0, 400, 60});
    RectTransform& item = imageBox(list, "Item", {10, 10, 40, 40}).rectTransform();
    auto& skill = item.gameObject().addComponent<DraggedIcon>();
    RectTransform& icon = imageBox(item, "Icon", {0, 0, 30, 30}).rectTransform();
    // Centred anchors and pivot make position (0, 0) the middle of whatever parent the icon has,
    // both in the item and in the layer.
    icon.setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    icon.setPivot({0.5f, 0.5f});
    icon.setAnchoredPosition({0, 0});
    for (int i = 0; i < 2; ++i) {
        auto& slot = imageBox(*canvas, "Slot" + std::to_string(i + 1), {100.0f + 150.0f * static_cast<float>(i), 150, 80, 80});
        slot.gameObject().setTag("Quilbet");
    }
    RectTransform& layer = RectTransform::create("DragLayer", canvas);  // last: above the slots
    layer.stretchToParent();
    skill.icon = &icon;
    skill.layer = &layer;

    const Vector2 iconCentre = icon.position().xy();
    expectNear(iconCentre, {60, 60});  // canvas (30, 30) at scale 2
    // The press lands on the icon, which has no handlers, and the drag goes to the item above it.
    // Pointer 3 shows that the gesture does not depend on id 0.
    Input::pointerDown(3, iconCentre.x, iconCentre.y);
    world.step();
    // Over Slot1 (screen 200..360 x 300..460), then Slot2 (500..660), then nothing, then back to Slot2.
    const Vector2 path[] = {{280, 380}, {580, 380}, {750, 80}, {600, 400}};
    for (const Vector2& p : path) {
        Input::pointerMove(3, p.x, p.y);
        world.step();
        if (p == path[0]) {
            EXPECT_EQ(icon.parent(), &layer);
            expectNear(icon.position().xy(), p);  // the icon sits under the finger
            EXPECT_EQ(skill.frontMost, "Icon");   // and in front of the slot it covers
        }
    }
    // Released at the last point of the path, so no extra drag is sent and hovered keeps one entry
    // for each point.
    Input::pointerUp(3, 600, 400);
    world.step();

    EXPECT_EQ(skill.hovered, (std::vector<std::string>{"Slot1", "Slot2", "-", "Slot2"}));
    EXPECT_EQ(skill.dropped, "Slot2");
    EXPECT_EQ(skill.camera, &camera);
    EXPECT_EQ(engine::Camera::main(), &camera);
    EXPECT_EQ(icon.parent(), &item);
    expectNear(icon.position().xy(), iconCentre);
}

// Ends the gesture from inside a handler, or fails in one.
class Saboteur : public engine::Component, public engine::IPointerDownHandler, public engine::IBeginDragHandler, public engine::IDragHandler {
public:
    explicit Saboteur(Trace& trace) : trace_(&trace) {}
    std::function<void()> onBegin;
    void onPointerDown(PointerEventData&) override { throw std::runtime_error("boom"); }
    void onBeginDrag(PointerEventData&) override {
        trace_->push_back("beginDrag");
        // The entry is written before the callback runs, so the trace shows the call even when the
        // callback ends the gesture. An empty callback is skipped.
        if (onBegin) onBegin();
    }
    void onDrag(PointerEventData&) override { trace_->push_back("drag"); }

private:
    Trace* trace_;
};

// The Recorder shares the object with the Saboteur. It shows that neither an exception nor the
// event system going off keeps the same event from the object's other component.
TEST_F(UIDragTest, AFailingHandlerIsLoggedAndAGestureEndedByAHandlerStopsCleanly) {
    auto& target = imageBox(*canvas, "Thrower", {0, 0, 100, 100}).gameObject();
    auto& saboteur = target.addComponent<Saboteur>(trace);
    target.addComponent<Recorder>(trace);
    saboteur.onBegin = [&] { events->setEnabled(false); };

    Input::pointerDown(0, 50, 50);
    world.step();
    EXPECT_TRUE(world.log().contains("Exception in (anonymous namespace)::Saboteur on 'Thrower'.onPointerDown: boom"));
    EXPECT_EQ(trace, (Trace{"1:Thrower.down"}));  // the other component on the object still got it

    // All three events wait for the same frame. The first move is 40 pixels and starts the drag,
    // and its handler turns the event system off while the second move and the up are still to
    // come.
    Input::pointerMove(0, 50, 90);
    Input::pointerMove(0, 50, 95);
    Input::pointerUp(0, 50, 95);
    world.step();
    // The event system went off in onBeginDrag: no drag, up or end-of-drag after it.
    EXPECT_EQ(trace, (Trace{"1:Thrower.down", "beginDrag", "2:Thrower.beginDrag"}));
    // The pointer must not stay held after the interrupted gesture, or the next down would find it
    // already down.
    EXPECT_EQ(Input::touchCount(), 0);

    // Back on, a new gesture works.
    events->setEnabled(true);
    saboteur.onBegin = nullptr;
    trace.clear();
    // The down handler still throws here, yet the recorder gets down, up and click in one frame: a
    // failing down does not cancel the click.
    Input::tap(50, 50);
    world.step();
    EXPECT_EQ(trace, (Trace{"3:Thrower.down", "3:Thrower.up", "3:Thrower.click"}));
}

// Bad input is stopped at two points. A negative id or a coordinate that is not finite is refused
// at the call and never queued; an event that does not fit the pointer's state is found only when
// the frame delivers it. Both leave a log line.
TEST_F(UIDragTest, InjectedInputIsCheckedAndHeldPointersAreCounted) {
    Input::pointerDown(-1, 10, 10);
    Input::pointerMove(0, std::nanf(""), 10);
    EXPECT_EQ(Input::pendingCount(), 0u);
    EXPECT_TRUE(world.log().contains("Input.pointerDown(-1, 10.000000, 10.000000) refused"));
    EXPECT_TRUE(world.log().contains("Input.pointerMove(0, nan, 10.000000) refused"));

    Input::pointerUp(4, 10, 10);    // not down
    Input::pointerDown(1, 10, 10);
    Input::pointerDown(2, 20, 20);
    Input::pointerDown(1, 30, 30);  // already down
    world.step();
    EXPECT_TRUE(world.log().contains("Input: pointer 4 is not down; its up at (10.000000, 10.000000) is ignored"));
    EXPECT_TRUE(world.log().contains("Input: pointer 1 is already down; its down at (30.000000, 30.000000) is ignored"));
    EXPECT_EQ(Input::touchCount(), 2);
    EXPECT_TRUE(Input::isPointerHeld(1));
    EXPECT_FALSE(Input::isPointerHeld(0));
    ASSERT_TRUE(Input::pointerPosition(1).has_value());
    // The ignored second down at (30, 30) must not move the pointer either.
    expectNear(*Input::pointerPosition(1), {10, 10});

    Input::pointerMove(1, 15, 15);
    Input::pointerUp(2, 20, 20);
    world.step();
    EXPECT_EQ(Input::touchCount(), 1);
    expectNear(*Input::pointerPosition(1), {15, 15});
    // A released pointer has no position, rather than keeping its last one.
    EXPECT_FALSE(Input::pointerPosition(2).has_value());
}

}  // namespace
