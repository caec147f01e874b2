// Native messages by object name, resources (prefabs and text assets), and the device state.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Analytics.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Network.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Screen.h"
#include "platform/engine/SystemInfo.h"
#include "tests/platform/engine/EngineProbe.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::GameObject;
using engine::Resources;
using enginetest::Probe;
using enginetest::Trace;

// Fixture for messages sent to an object by name. sendMessage only queues a message and
// world.step() runs the frame that delivers it, so a test sends, steps and then reads the trace or
// the log.
class MessageTest : public ::testing::Test {
protected:
    Trace trace;  // before the world: the engine's shutdown still writes to it
    testing_support::TestWorld world;

    // The handler captures this and writes to the fixture's trace, so a delivery shows up as one
    // entry such as "A got ok". With traceFrames off the probe leaves its per-frame entries out,
    // which is what lets the tests compare the whole trace with a short exact list.
    Probe& receiver(GameObject& object, const std::string& label, const std::string& method) {
        Probe& p = object.addComponent<Probe>(trace, label);
        p.traceFrames = false;
        p.registerMessage(method, [this, label](const std::string& text) { trace.push_back(label + " got " + text); });
        return p;
    }
};

// The inactive Bridge is made first, so a lookup that took the first object of that name would end
// there. No "Inactive got ok" in the trace shows that the search goes on to the active one.
TEST_F(MessageTest, DeliveredAtTheNextFrameToEveryLiveHandlerOfTheActiveObject) {
    GameObject& inactive = GameObject::create("Bridge");
    receiver(inactive, "Inactive", "OnResult");
    inactive.setActive(false);
    GameObject& bridge = GameObject::create("Bridge");
    receiver(bridge, "A", "OnResult");
    receiver(bridge, "B", "OnResult");
    receiver(bridge, "C", "OnOther");
    Probe& doomed = receiver(bridge, "D", "OnResult");
    world.step();
    trace.clear();

    world.engine().sendMessage("Bridge", "OnResult", "ok");
    EXPECT_TRUE(trace.empty());
    // D is marked as destroyed while the message is still waiting. The next frame delivers to A
    // and B, skips D and only then runs its onDisable and onDestroy, so a destroyed component gets
    // no message even before it is freed.
    engine::destroy(doomed);
    world.step();
    EXPECT_EQ(trace, (Trace{"A got ok", "B got ok", "D.onDisable", "D.onDestroy"}));

    // Sent during a frame: the next frame.
    trace.clear();
    Probe& sender = GameObject::create("Sender").addComponent<Probe>(trace, "S");
    sender.traceFrames = false;
    sender.onUpdate = [&] { engine::Engine::get().sendMessage("Bridge", "OnOther", "later"); };
    world.step();
    EXPECT_EQ(trace, (Trace{"S.awake", "S.onEnable", "S.start"}));
    sender.onUpdate = nullptr;
    world.step();
    EXPECT_EQ(enginetest::countOf(trace, "C got later"), 1u);
}

TEST_F(MessageTest, UnknownObjectOrMethodIsLoggedAndDropped) {
    GameObject& bridge = GameObject::create("Bridge");
    receiver(bridge, "A", "OnResult");
    GameObject& off = GameObject::create("Off");
    receiver(off, "Off", "OnResult");
    off.setActive(false);
    world.step();
    trace.clear();
    // Both records are emptied here so that the final count of three log lines covers these three
    // messages and nothing from the setup.
    world.log().clear();
    world.engine().sendMessage("Nobody", "OnResult", "x");
    world.engine().sendMessage("Bridge", "OnMissing", "y");
    world.engine().sendMessage("Off", "OnResult", "z");
    world.step();
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(world.log().containing("'Nobody'").size(), 1u);
    EXPECT_EQ(world.log().containing("OnMissing").size(), 1u);
    EXPECT_EQ(world.log().containing("'Off'").size(), 1u);
    world.step();
    EXPECT_EQ(world.log().lines().size(), 3u);  // dropped, not retried
}

// Bad is added before Good and handlers run in the order of the components, so the exception comes
// first. If it left the delivery loop, Good would not get x.
TEST_F(MessageTest, ThrowingHandlerIsLoggedAndOthersStillReceive) {
    GameObject& bridge = GameObject::create("Bridge");
    Probe& bad = bridge.addComponent<Probe>(trace, "Bad");
    bad.registerMessage("OnResult", [](const std::string&) { throw std::runtime_error("handler failed"); });
    receiver(bridge, "Good", "OnResult");
    world.engine().sendMessage("Bridge", "OnResult", "x");
    world.step();
    EXPECT_EQ(enginetest::countOf(trace, "Good got x"), 1u);
    const auto lines = world.log().containing("handler failed");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("OnResult"), std::string::npos);
    EXPECT_NE(lines[0].find("'Bridge'"), std::string::npos);

    // An empty handler takes the registration away.
    bad.registerMessage("OnResult", nullptr);
    // The error from the first message must go, since the check below wants no error at all. The
    // second message still finds Good, so taking Bad's handler away is not reported as a missing
    // method.
    world.log().clear();
    world.engine().sendMessage("Bridge", "OnResult", "y");
    world.step();
    EXPECT_EQ(enginetest::countOf(trace, "Good got y"), 1u);
    EXPECT_EQ(world.log().count(engine::LogLevel::Error), 0u);
}

// ---------------------------------------------------------------------------------------------

class ResourcesTest : public ::testing::Test {
protected:
    Trace trace;  // before the world: the engine's shutdown still writes to it
    testing_support::TestWorld world;

    // The temporary stream closes at the end of the statement, so the text is written out before a
    // test loads it. It makes no folders: a name with a folder in it, such as config/remote.json,
    // needs that folder created first.
    void writeResource(const std::string& name, const std::string& text) {
        std::ofstream(world.resourcesDir() / name) << text;
    }
};

TEST_F(ResourcesTest, PrefabIsLoadedAndInstantiatedUnderAParent) {
    // The builder runs once for each instantiate, not at load, and gets the parent to build under,
    // or null for a loose object. It returns the root of what it made.
    world.engine().resources().registerPrefab("UI/Button", [this](GameObject* parent) -> GameObject& {
        GameObject& root = GameObject::create("Button", parent);
        GameObject::create("Label", &root);
        root.addComponent<Probe>(trace, "Button").traceFrames = false;
        return root;
    });
    auto prefab = Resources::load("UI/Button");
    ASSERT_NE(prefab, nullptr);
    EXPECT_EQ(prefab->path, "UI/Button");

    GameObject& canvas = GameObject::create("Canvas");
    GameObject* first = Resources::instantiate(prefab, &canvas);
    GameObject* second = Resources::instantiate(prefab, &canvas);
    GameObject* loose = Resources::instantiate(prefab);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(loose, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->parent(), &canvas);
    EXPECT_EQ(canvas.childCount(), 2u);
    EXPECT_EQ(loose->parent(), nullptr);
    EXPECT_NE(first->findChild("Label"), nullptr);
    EXPECT_EQ(trace, (Trace{"Button.awake", "Button.onEnable", "Button.awake", "Button.onEnable", "Button.awake",
                            "Button.onEnable"}));
}

TEST_F(ResourcesTest, UnknownOrFailingPrefabsAnswerNullWithALogLine) {
    EXPECT_EQ(Resources::load("Missing/Thing"), nullptr);
    EXPECT_TRUE(world.log().contains("Missing/Thing"));
    EXPECT_EQ(Resources::instantiate(nullptr), nullptr);
    EXPECT_TRUE(world.log().contains("null"));

    world.engine().resources().registerPrefab("Broken", [this](GameObject* parent) -> GameObject& {
        GameObject& half = GameObject::create("Half", parent);
        half.addComponent<Probe>(trace, "Half").traceFrames = false;
        throw std::runtime_error("prefab exploded");
    });
    GameObject& canvas = GameObject::create("Canvas");
    world.log().clear();
    // The builder has already put Half under the canvas when it throws. The exception is turned
    // into a null answer and one log line naming the prefab.
    EXPECT_EQ(Resources::instantiate(Resources::load("Broken"), &canvas), nullptr);
    const auto lines = world.log().containing("prefab exploded");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Broken"), std::string::npos);
    // What the builder made before it failed does not stay in the scene.
    world.step();
    // The canvas itself has no components, so a count of zero for the whole engine means that
    // Half's probe is gone too.
    EXPECT_EQ(canvas.childCount(), 0u);
    EXPECT_EQ(world.engine().componentCount(), 0u);

    world.engine().resources().registerPrefab("Empty", nullptr);
    EXPECT_EQ(Resources::instantiate(Resources::load("Empty")), nullptr);
}

TEST_F(ResourcesTest, TextAssetsFromTheRegistryOrTheResourcesFolder) {
    world.engine().resources().registerText("config/defaults", "registered");
    std::filesystem::create_directories(world.resourcesDir() / "config");
    writeResource("config/defaults.json", "from file");  // the registry wins
    writeResource("config/remote.json", "{\"a\":1}");
    writeResource("notes.txt", "plain text");
    writeResource("raw", "no extension");

    struct Case {
        const char* path;
        std::optional<std::string> expected;
    };
    // A path is given without its extension: config/remote finds config/remote.json, notes finds
    // notes.txt, and raw matches a file of just that name. An empty optional marks a path that
    // must be refused.
    const Case cases[] = {
        {"config/defaults", "registered"},
        {"config/remote", "{\"a\":1}"},
        {"notes", "plain text"},
        {"raw", "no extension"},
        {"missing", std::nullopt},
        {"config", std::nullopt},           // a folder is no text
        {"../outside", std::nullopt},       // never outside the folder
        {"/etc/hostname", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        world.log().clear();
        EXPECT_EQ(Resources::loadText(c.path), c.expected);
        // A miss writes exactly one line and a hit none; the clear above keeps the count to the
        // case at hand.
        EXPECT_EQ(world.log().lines().size(), c.expected ? 0u : 1u);
    }
}

// ---------------------------------------------------------------------------------------------

class DeviceTest : public ::testing::Test {
protected:
    testing_support::TestWorld world;
};

TEST_F(DeviceTest, ScreenAndNetworkAreSetAndRead) {
    EXPECT_EQ(engine::Screen::width(), 1080);
    EXPECT_EQ(engine::Screen::height(), 1920);
    engine::ScreenMetrics tablet;
    tablet.width = 2048;
    tablet.height = 1536;
    tablet.dpi = 264.0f;
    // Position first, then size. The margins are the same on opposite sides: 2048 - 2 * 10 = 2028
    // wide and 1536 - 2 * 20 = 1496 high.
    tablet.safeArea = {10, 20, 2028, 1496};
    tablet.orientation = engine::ScreenOrientation::LandscapeLeft;
    engine::Screen::set(tablet);
    EXPECT_EQ(engine::Screen::width(), 2048);
    EXPECT_EQ(engine::Screen::height(), 1536);
    EXPECT_FLOAT_EQ(engine::Screen::dpi(), 264.0f);
    EXPECT_FLOAT_EQ(engine::Screen::safeArea().x, 10.0f);
    EXPECT_FLOAT_EQ(engine::Screen::safeArea().height, 1496.0f);
    EXPECT_EQ(engine::Screen::orientation(), engine::ScreenOrientation::LandscapeLeft);

    EXPECT_EQ(engine::Network::reachability(), engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    engine::Network::setReachability(engine::NetworkReachability::NotReachable);
    EXPECT_EQ(engine::Network::reachability(), engine::NetworkReachability::NotReachable);
    EXPECT_FALSE(engine::SystemInfo::deviceModel().empty());
}

TEST_F(DeviceTest, CustomEventsGoToTheReplaceableSink) {
    std::vector<std::string> events;
    // The sink holds a reference to a local vector, so it must not stay installed when this test
    // returns. The second sink below removes itself, which leaves none.
    engine::Analytics::setSink([&](std::string_view name, const engine::AnalyticsParams& params) {
        std::string line(name);
        for (const auto& [k, v] : params) line += " " + k + "=" + v;
        events.push_back(line);
    });
    engine::Analytics::customEvent("level_start", {{"level", "3"}, {"mode", "hard"}});
    engine::Analytics::customEvent("tap");
    EXPECT_EQ(events, (std::vector<std::string>{"level_start level=3 mode=hard", "tap"}));

    // A sink may replace itself while it runs (its captures are still used after that).
    engine::Analytics::setSink([&events, prefix = std::string("once ")](std::string_view name,
                                                                         const engine::AnalyticsParams&) {
        // prefix was captured by value and lives inside the sink that is being replaced. The
        // running sink therefore has to stay alive until its call returns, or the next line would
        // read a destroyed string.
        engine::Analytics::setSink(nullptr);
        events.push_back(prefix + std::string(name));
    });
    engine::Analytics::customEvent("a");
    world.log().clear();
    engine::Analytics::customEvent("b");  // no sink: the debug log
    EXPECT_EQ(events.back(), "once a");
    EXPECT_TRUE(world.log().contains("b"));
}

}  // namespace
