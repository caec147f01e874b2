// The AdMob bridges over a scripted Java controller: the wire of every command on both lines, the
// routing of every callback to its event, delivery through the main-thread queue, registration, and the
// failures (no controller, a Java error in a command, no queue).
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ads/bridge/AdsAdmobMyAndroid.h"
#include "ads/bridge/AdsAdmobMyLowAndroid.h"
#include "tests/ads/bridge/AdmobBridgeTestSupport.h"

namespace {

using namespace admob_testing;
using android::JavaArgs;
using android::JavaValue;
using mygame::plugin::Android::AdmobCallback;

// These four helpers fix the Java type of an expected value, so I(1) and B(true) are different
// arguments and a row checks types along with values. S builds a std::string first so that text is
// stored as text.
JavaValue S(const char* text) { return JavaValue(std::string(text)); }
JavaValue I(int32_t v) { return JavaValue(v); }
JavaValue F(float v) { return JavaValue(v); }
JavaValue B(bool v) { return JavaValue(v); }

// One command: what the bridge is asked, and the one Java call it must send (none: `method` empty).
template <typename Bridge>
struct CommandRow {
    const char* command;
    // Three outcomes matter here: no value for a command without an answer, and true or false for
    // a show. checkCommands() looks at the answer only when there is one.
    std::function<std::optional<bool>(Bridge&)> run;  // the answer of a show; none for the others
    // The Java name, which can differ from the command's. It must never be null, because
    // checkCommands() reads its first character to see whether it is empty.
    const char* method;
    JavaArgs args;
};

// Wraps a command whose result is not examined. The inner lambda is generic, so the same wrapper
// works on a bridge and on the command interface behind it.
template <typename F>
auto Void(F f) {
    return [f](auto& b) -> std::optional<bool> {
        f(b);
        return std::nullopt;
    };
}
// Wraps a show and keeps its answer, so the row also checks that the controller's answer came back
// to the caller.
template <typename F>
auto Show(F f) {
    return [f](auto& b) -> std::optional<bool> { return f(b); };
}

// Every show the controller is asked answers true, so a forwarded answer shows as true.
void answerShows(testing_support::ScriptedJava& java) {
    // These are names of Java methods, scripted on the class and therefore for the controllers of
    // both lines. A false answer after this call cannot have come from a scripted controller.
    for (const char* m : {"showOpenAd", "showBanner", "showBannerCl", "showBannerRect", "showBnNt", "showNativeCl",
                          "showNativeFull", "showMultiNtFull", "showFull", "showGift"})
        java.answer(kController, m, true);
}

// Runs the rows in order against one bridge or interface. The caller must have fetched the
// controller beforehand, because clearing the log here also removes the construction records that
// BridgeWorld::controllers() reads.
template <typename Bridge>
void checkCommands(BridgeWorld& w, Bridge& bridge, const android::JavaInstancePtr& controller,
                   const std::vector<CommandRow<Bridge>>& rows) {
    answerShows(w.java);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.command);
        // Leaves just this row's calls in the log, so the count of one below is exact. The
        // scripted answers survive the clearing.
        w.java.clearCalls();
        const std::optional<bool> answer = row.run(bridge);
        const auto calls = w.callsOn(controller);
        // For a row that must send nothing, both controllers have to stay silent and a show has to
        // answer false, although the runtime is scripted to say true. The front() call in the
        // message is evaluated only on failure, when the list is not empty.
        if (!*row.method) {
            EXPECT_TRUE(w.controllerCalls().empty()) << w.controllerCalls().front().describe();
            if (answer) {
                EXPECT_FALSE(*answer);
            }
            continue;
        }
        // Protects calls[0] below. On failure it leaves this helper, so the remaining rows are
        // skipped while the calling test goes on.
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].member, row.method);
        EXPECT_EQ(calls[0].args, row.args) << calls[0].describe();
        EXPECT_EQ(w.controllerCalls().size(), 1u);  // the other line's controller heard nothing
        // The script says true, so any other answer would mean the bridge did not pass on what the
        // controller returned.
        if (answer) {
            EXPECT_TRUE(*answer);
        }
    }
}

TEST(AdmobBridgeCommands, EveryMainCommandSendsOneCallWithItsJavaTypes) {
    BridgeWorld w;
    auto& main = w.add<AdsAdmobMyBridge>("main");
    // Added so that a command sent to the wrong controller has somewhere to land and be noticed.
    w.add<AdsAdmobMyLowBridge>("low");
    const auto controllers = w.controllers();
    // Stops before the list is indexed. Index 0 is the main bridge's controller because that
    // bridge was added first.
    ASSERT_EQ(controllers.size(), 2u);
    using M = AdsAdmobMyBridge;
    // Several rows show arguments changing on the way. The last number of setCfNtFull goes out as
    // a boolean: 1 as true, 0 and -1 as false. The B(false) that banner calls gain is the tablet
    // flag on the phone-shaped screen. showBnNt gains a 0.0f, showFull gains a 0, loadNativeFull
    // loses its last number, and showNativeFull and showMultiNtFull lose their last boolean.
    const std::vector<CommandRow<M>> rows = {
        {"Initialize", Void([](M& b) { b.Initialize(); }), "Initialize", {}},
        {"setLog", Void([](M& b) { b.setLog(true); }), "setLog", {B(true)}},
        {"setCfNtFull", Void([](M& b) { b.setCfNtFull(30, 105, 70, 2, 10, 1); }), "setCfNtFull",
         {I(30), I(105), I(70), I(2), I(10), B(true)}},
        {"setCfNtFull 0", Void([](M& b) { b.setCfNtFull(1, 2, 3, 4, 5, 0); }), "setCfNtFull",
         {I(1), I(2), I(3), I(4), I(5), B(false)}},
        {"setCfNtFull -1", Void([](M& b) { b.setCfNtFull(1, 2, 3, 4, 5, -1); }), "setCfNtFull",
         {I(1), I(2), I(3), I(4), I(5), B(false)}},
        {"setCfNtFullFbExcluse", Void([](M& b) { b.setCfNtFullFbExcluse(3, 4, "1,2"); }), "setCfAreaExcluseFlicAsFull",
         {I(3), I(4), S("1,2")}},
        {"setCfNtClFbExcluse", Void([](M& b) { b.setCfNtClFbExcluse(2, 5, "7"); }), "setCfAreaExcluseFlicAscl",
         {I(2), I(5), S("7")}},
        {"setTypeBnnt", Void([](M& b) { b.setTypeBnnt(true); }), "setTypeBnnt", {B(true)}},
        {"setTestDevices", Void([](M& b) { b.setTestDevices("dev1,dev2"); }), "setTestDevices", {S("dev1,dev2")}},
        {"loadOpenAd", Void([](M& b) { b.loadOpenAd("openad_default", "u1"); }), "loadOpenAd",
         {S("openad_default"), S("u1")}},
        {"showOpenAd", Show([](M& b) { return b.showOpenAd("openad_default"); }), "showOpenAd", {S("openad_default")}},
        {"showBanner", Show([](M& b) { return b.showBanner("bn_default", 1, 320, 50, 0, 1.5f); }), "showBanner",
         {S("bn_default"), I(1), I(320), I(50), I(0), B(false), F(1.5f)}},
        {"loadBanner", Void([](M& b) { b.loadBanner("bn_default", "u2"); }), "loadBanner",
         {S("bn_default"), S("u2"), B(false)}},
        {"hideBanner", Void([](M& b) { b.hideBanner(); }), "hideBanner", {}},
        {"destroyBanner", Void([](M& b) { b.destroyBanner(); }), "destroyBanner", {}},
        {"showBannerCl", Show([](M& b) { return b.showBannerCl("cl_default", 0, 300, 60, 1, -2.0f); }), "showBannerCl",
         {S("cl_default"), I(0), I(300), I(60), I(1), B(false), F(-2.0f)}},
        {"loadBannerCl", Void([](M& b) { b.loadBannerCl("cl_default", "u3"); }), "loadBannerCl",
         {S("cl_default"), S("u3"), B(false)}},
        {"hideBannerCl", Void([](M& b) { b.hideBannerCl(); }), "hideBannerCl", {}},
        {"destroyBannerCl", Void([](M& b) { b.destroyBannerCl(); }), "destroyBannerCl", {}},
        {"showBannerRect", Show([](M& b) { return b.showBannerRect("rect_default", 2, 300.5f, 250, 0.25f, 0.75f); }),
         "showBannerRect", {S("rect_default"), I(2), F(300.5f), I(250), F(0.25f), F(0.75f)}},
        {"loadBannerRect", Void([](M& b) { b.loadBannerRect("rect_default", "u4"); }), "loadBannerRect",
         {S("rect_default"), S("u4")}},
        {"hideBannerRect", Void([](M& b) { b.hideBannerRect(); }), "hideBannerRect", {}},
        {"destroyBannerRect", Void([](M& b) { b.destroyBannerRect(); }), "destroyBannerRect", {}},
        {"showBnNt", Show([](M& b) { return b.showBnNt("bnnt_default", 3, 320, 100, 0, 4.0f, 20); }), "showBnNt",
         {S("bnnt_default"), I(3), I(320), I(100), I(0), B(false), F(4.0f), F(0.0f), I(20)}},
        {"loadBnNt", Void([](M& b) { b.loadBnNt("bnnt_default", "u5"); }), "loadBnNt",
         {S("bnnt_default"), S("u5"), B(false)}},
        {"hideBnNt", Void([](M& b) { b.hideBnNt(); }), "hideBnNt", {}},
        {"destroyBnNt", Void([](M& b) { b.destroyBnNt(); }), "destroyBnNt", {}},
        {"loadNativeCl", Void([](M& b) { b.loadNativeCl("ntcl_default", "u6", 1); }), "loadNativeCl",
         {S("ntcl_default"), S("u6"), I(1)}},
        {"showNativeCl", Show([](M& b) { return b.showNativeCl("ntcl_default", 1, 320, 0.5f, true, false); }),
         "showNativeCl", {S("ntcl_default"), I(1), I(320), F(0.5f), B(true), B(false)}},
        {"hideNativeCl", Void([](M& b) { b.hideNativeCl(); }), "hideNativeCl", {}},
        {"loadNativeFull", Void([](M& b) { b.loadNativeFull("full_default", "u7", 1); }), "loadNativeFull",
         {S("full_default"), S("u7")}},
        {"showNativeFull", Show([](M& b) { return b.showNativeFull("full_default", true, 3, 2, true); }),
         "showNativeFull", {S("full_default"), B(true), I(3), I(2)}},
        {"loadMultiNtFull", Void([](M& b) { b.loadMultiNtFull("full_default", "u8", true); }), "loadMultiNtFull",
         {S("full_default"), S("u8"), B(true)}},
        {"showMultiNtFull", Show([](M& b) { return b.showMultiNtFull("full_default", false, 15, true); }),
         "showMultiNtFull", {S("full_default"), B(false), I(15)}},
        {"clearCurrFull", Void([](M& b) { b.clearCurrFull("full_default"); }), "clearCurrFull", {S("full_default")}},
        {"loadFull", Void([](M& b) { b.loadFull("full_default", "u9"); }), "loadFull", {S("full_default"), S("u9")}},
        {"showFull", Show([](M& b) { return b.showFull("full_default"); }), "showFull", {S("full_default"), I(0)}},
        {"clearCurrGift", Void([](M& b) { b.clearCurrGift("gift_default"); }), "clearCurrGift", {S("gift_default")}},
        {"loadGift", Void([](M& b) { b.loadGift("gift_default", "u10"); }), "loadGift", {S("gift_default"), S("u10")}},
        {"showGift", Show([](M& b) { return b.showGift("gift_default"); }), "showGift", {S("gift_default")}},
    };
    checkCommands(w, main, controllers[0], rows);
}

TEST(AdmobBridgeCommands, EveryLowCommandSendsOneCallOrNothing) {
    BridgeWorld w;
    w.add<AdsAdmobMyBridge>("main");
    // Added second, so its controller is the one at index 1.
    auto& low = w.add<AdsAdmobMyLowBridge>("low");
    const auto controllers = w.controllers();
    ASSERT_EQ(controllers.size(), 2u);
    using L = AdsAdmobMyLowBridge;
    // The three banner shows are wrapped with Void, so their rows check the call and not an
    // answer. showFull takes a second number here and sends it on, 7 in this row. The two
    // multi-native commands must send nothing, and the show among them must answer false.
    const std::vector<CommandRow<L>> rows = {
        {"Initialize", Void([](L& b) { b.Initialize(); }), "Initialize", {}},
        {"setLog", Void([](L& b) { b.setLog(false); }), "setLog", {B(false)}},
        {"showBanner", Void([](L& b) { b.showBanner("bn_default", 1, 320, 50, 0, 1.5f); }), "showBanner",
         {S("bn_default"), I(1), I(320), I(50), I(0), B(false), F(1.5f)}},
        {"showBannerCl", Void([](L& b) { b.showBannerCl("cl_default", 0, 300, 60, 1, 2.0f); }), "showBannerCl",
         {S("cl_default"), I(0), I(300), I(60), I(1), B(false), F(2.0f)}},
        {"showBannerRect", Void([](L& b) { b.showBannerRect("rect_default", 2, 300.5f, 250, 0.25f, 0.75f); }),
         "showBannerRect", {S("rect_default"), I(2), F(300.5f), I(250), F(0.25f), F(0.75f)}},
        {"loadBanner", Void([](L& b) { b.loadBanner("bn_default", "u2"); }), "loadBanner",
         {S("bn_default"), S("u2"), B(false)}},
        {"loadBannerCl", Void([](L& b) { b.loadBannerCl("cl_default", "u3"); }), "loadBannerCl",
         {S("cl_default"), S("u3"), B(false)}},
        {"loadBannerRect", Void([](L& b) { b.loadBannerRect("rect_default", "u4"); }), "loadBannerRect",
         {S("rect_default"), S("u4")}},
        {"hideBanner", Void([](L& b) { b.hideBanner(); }), "hideBanner", {}},
        {"destroyBanner", Void([](L& b) { b.destroyBanner(); }), "destroyBanner", {}},
        {"hideBannerCl", Void([](L& b) { b.hideBannerCl(); }), "hideBannerCl", {}},
        {"destroyBannerCl", Void([](L& b) { b.destroyBannerCl(); }), "destroyBannerCl", {}},
        {"hideBannerRect", Void([](L& b) { b.hideBannerRect(); }), "hideBannerRect", {}},
        {"destroyBannerRect", Void([](L& b) { b.destroyBannerRect(); }), "destroyBannerRect", {}},
        {"loadNativeFull", Void([](L& b) { b.loadNativeFull("full_default", "u7", 1); }), "loadNativeFull",
         {S("full_default"), S("u7")}},
        {"showNativeFull", Show([](L& b) { return b.showNativeFull("full_default", false, 3, 2, true); }),
         "showNativeFull", {S("full_default"), B(false), I(3), I(2)}},
        {"loadMultiNtFull", Void([](L& b) { b.loadMultiNtFull("full_default", "u8", true); }), "", {}},
        {"showMultiNtFull", Show([](L& b) { return b.showMultiNtFull("full_default", true, 15, true); }), "", {}},
        {"clearCurrFull", Void([](L& b) { b.clearCurrFull("full_default"); }), "clearCurrFull", {S("full_default")}},
        {"clearCurrGift", Void([](L& b) { b.clearCurrGift("gift_default"); }), "clearCurrGift", {S("gift_default")}},
        {"loadFull", Void([](L& b) { b.loadFull("full_default", "u9"); }), "loadFull", {S("full_default"), S("u9")}},
        {"loadGift", Void([](L& b) { b.loadGift("gift_default", "u10"); }), "loadGift", {S("gift_default"), S("u10")}},
        {"showFull", Show([](L& b) { return b.showFull("full_default", 7); }), "showFull", {S("full_default"), I(7)}},
        {"showGift", Show([](L& b) { return b.showGift("gift_default"); }), "showGift", {S("gift_default")}},
    };
    checkCommands(w, low, controllers[1], rows);

    // The low proxy's own empty operations, reached through the command interface.
    using P = mygame::sdk::AdsAdmobMyIF;
    // The interface takes values that the bridge commands leave out, such as the tablet flag in
    // showBnNt. Those values are arbitrary here, since no call may come out of these operations
    // whatever is passed.
    const std::vector<CommandRow<P>> empty = {
        {"showBnNt", Show([](P& p) { return p.showBnNt("bnnt_default", 1, 320, 100, 0, true, 1.0f, 0.0f, 20); }), "", {}},
        {"loadBnNt", Void([](P& p) { p.loadBnNt("bnnt_default", "u", true); }), "", {}},
        {"hideBnNt", Void([](P& p) { p.hideBnNt(); }), "", {}},
        {"destroyBnNt", Void([](P& p) { p.destroyBnNt(); }), "", {}},
        {"setCfNtFull", Void([](P& p) { p.setCfNtFull(1, 2, 3, 4, 5, 1); }), "", {}},
        {"setCfNtFullFbExcluse", Void([](P& p) { p.setCfNtFullFbExcluse(1, 2, "3"); }), "", {}},
        {"setCfNtClFbExcluse", Void([](P& p) { p.setCfNtClFbExcluse(1, 2, "3"); }), "", {}},
        {"setTypeBnnt", Void([](P& p) { p.setTypeBnnt(true); }), "", {}},
        {"loadMultiNtFull", Void([](P& p) { p.loadMultiNtFull("full_default", "u", true); }), "", {}},
        {"showMultiNtFull", Show([](P& p) { return p.showMultiNtFull("full_default", true, 5, false); }), "", {}},
    };
    // The pointer is dereferenced on the next line, so a bridge without a proxy must end the test
    // here.
    ASSERT_NE(low.adsAdmobIF, nullptr);
    checkCommands(w, *low.adsAdmobIF, controllers[1], empty);
}

// The values the bridge fixes are the proxy's to drop or convert: the proxy sends what its Java method
// takes whatever the caller gave.
TEST(AdmobBridgeCommands, TheProxyDropsWhatTheWireDoesNotCarry) {
    BridgeWorld w;
    auto& main = w.add<AdsAdmobMyBridge>("main");
    // at() throws when no controller was made, which fails the test cleanly instead of reading
    // past the end.
    const auto controller = w.controllers().at(0);
    using P = mygame::sdk::AdsAdmobMyIF;
    // The delay is treated differently by the two shows: 5 disappears from showOpenAd, while 3 is
    // sent by showFull. The orientation of loadNativeFull and the closing flag of showMultiNtFull
    // also stay behind.
    const std::vector<CommandRow<P>> rows = {
        {"showOpenAd with a delay", Show([](P& p) { return p.showOpenAd("openad_default", 5); }), "showOpenAd",
         {S("openad_default")}},
        {"showFull with a delay", Show([](P& p) { return p.showFull("full_default", 3); }), "showFull",
         {S("full_default"), I(3)}},
        {"loadNativeFull with an orientation", Void([](P& p) { p.loadNativeFull("full_default", "id", 1); }),
         "loadNativeFull", {S("full_default"), S("id")}},
        {"showMultiNtFull closing on click", Show([](P& p) { return p.showMultiNtFull("m", true, 9, true); }),
         "showMultiNtFull", {S("m"), B(true), I(9)}},
    };
    checkCommands(w, *main.adsAdmobIF, controller, rows);
}

TEST(AdmobBridgeCommands, TheTabletFlagIsReadAtEveryCall) {
    BridgeWorld w;
    auto& main = w.add<AdsAdmobMyBridge>("main");
    auto& low = w.add<AdsAdmobMyLowBridge>("low");
    // Both bridges were created on the phone-shaped screen, so a true flag below shows that it was
    // not remembered from their creation. The ratio here is 3:4, against 9:16 at the start.
    engine::Screen::setResolution(1536, 2048);  // a tablet's aspect
    main.loadBanner("bn_default", "a");
    main.showBnNt("bnnt_default", 1, 320, 100, 0, 0.0f, 20);
    low.loadBannerCl("cl_default", "b");
    // Switching back makes the same loadBanner call send the opposite flag, so the tablet value
    // was not remembered either.
    engine::Screen::setResolution(1080, 2340);  // a phone's
    main.loadBanner("bn_default", "a");
    const auto calls = w.controllerCalls();
    // Exactly four calls, in the order made and across both controllers, so adding the bridges
    // called no method on a controller.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].args.back(), B(true));
    // The flag is at index 5 here, after the placement and four numbers. More arguments follow it,
    // so back() would read the wrong one.
    EXPECT_EQ(calls[1].args.at(5), B(true));
    EXPECT_EQ(calls[2].args.back(), B(true));
    EXPECT_EQ(calls[3].args.back(), B(false));
}

// ---- callbacks ----

// The callbacks with the kind each one's events spell: [0] for the banner-like formats, [1] for the others.
struct CallbackRow {
    const char* method;
    const char* kind[2];  // null: no event of that family
    // Decides which arguments follow the code, placement and unit: none for Ad, an error text for
    // Failure, and precision, currency and micros for Paid.
    enum { Ad, Failure, Paid } shape;
};
// The two families spell the same moment differently: onShowed becomes Open for a banner and
// Showed for the others, and onDismissed becomes Close or Dismissed. onDesTroyAd raises nothing in
// either family, yet it stays in the table so that the test still sends it.
const CallbackRow kCallbacks[] = {
    {"onLoaded", {"Loaded", "Loaded"}, CallbackRow::Ad},
    {"onLoadFail", {"LoadFail", "LoadFail"}, CallbackRow::Failure},
    {"onShowFail", {nullptr, "FailedToShow"}, CallbackRow::Failure},
    {"onShowed", {"Open", "Showed"}, CallbackRow::Ad},
    {"onImpresstion", {"Impression", "Impresstion"}, CallbackRow::Ad},
    {"onClick", {"Click", "Click"}, CallbackRow::Ad},
    {"onDismissed", {"Close", "Dismissed"}, CallbackRow::Ad},
    {"onRewarded", {nullptr, "Reward"}, CallbackRow::Ad},  // the rewarded format only
    {"onPaidEvent", {"Paid", "Paid"}, CallbackRow::Paid},
    {"onDesTroyAd", {nullptr, nullptr}, CallbackRow::Ad},
};

// The event prefix of each controller code, and whether it is banner-like; null for no format.
struct CodeRow {
    // The number Java sends as the first callback argument to say which format the callback is
    // about.
    int code;
    const char* prefix;
    bool bannerLike;
};
// The codes -1, 8 and 11 have no format. They cover both ends of the range and the gap inside it,
// where a callback must be accepted without raising an event.
const CodeRow kCodes[] = {{-1, nullptr, false}, {0, "BN", true},           {1, "BNCl", true},
                          {2, "BNRect", true},  {3, "NativeFull", false},  {4, "Interstitial", false},
                          {5, "Reward", false}, {6, "NativeCl", false},    {7, "OpenAd", false},
                          {8, nullptr, false},  {9, "MultiNtFull", false}, {10, "BNNative", true},
                          {11, nullptr, false}};

// The placement joins the method and the code, as in "onLoaded#4", so an event that arrives under
// the wrong name still shows which callback it came from. The result has three arguments for an
// ad, four for a failure and six for a payment. Micros are a 64-bit value, while the code and
// precision are 32-bit.
JavaArgs callbackArgs(const CallbackRow& row, int code) {
    const std::string placement = std::string(row.method) + "#" + std::to_string(code);
    JavaArgs args{I(code), JavaValue(placement), S("unit")};
    if (row.shape == CallbackRow::Failure) args.push_back(S("err"));
    if (row.shape == CallbackRow::Paid) {
        args.push_back(I(1));
        args.push_back(S("USD"));
        args.push_back(JavaValue(int64_t{1200}));
    }
    return args;
}

// Gives the text Recorder::add() builds from the values in callbackArgs(), so the two functions
// have to be changed together.
std::string extraOf(const CallbackRow& row) {
    if (row.shape == CallbackRow::Failure) return "err";
    if (row.shape == CallbackRow::Paid) return "1|USD|1200";
    return {};
}

// What a line is expected to raise for a callback and a code; none for an empty answer.
std::optional<std::string> expectedEvent(const CallbackRow& row, const CodeRow& code, bool lowLine) {
    if (!code.prefix) return std::nullopt;
    // The low line handles codes 0 to 5 only. Codes such as 6 and 7 have a prefix in the table but
    // must stay silent there.
    if (lowLine && (code.code < 0 || code.code > 5)) return std::nullopt;
    const char* kind = row.kind[code.bannerLike ? 0 : 1];
    if (!kind) return std::nullopt;
    // The table gives "Reward" for each format that is not banner-like, so this check narrows it
    // to the rewarded one. Code 5 then yields onRewardReward.
    if (std::string(row.method) == "onRewarded" && code.code != 5) return std::nullopt;
    // Builds the label from its parts. onShowed with code 1 on the main line gives
    // "main.onBNClOpen", and with code 4 on the low line it gives "low.onInterstitialShowed".
    return std::string(lowLine ? "low." : "main.") + "on" + code.prefix + kind;
}

TEST(AdmobBridgeCallbacks, EveryCallbackAndCodeReachesItsLinesEventOnTheMainThread) {
    BridgeWorld w;
    w.add<AdsAdmobMyBridge>("main");
    w.add<AdsAdmobMyLowBridge>("low");
    // Both bridges register a listener of the same interface. The proxies come in the order the
    // bridges were added, so index 0 speaks for the main line and 1 for the low one.
    const auto proxies = w.java.proxies(kListener);
    ASSERT_EQ(proxies.size(), 2u);
    // Declared before the subscriptions so that it is destroyed after them, since their handlers
    // refer to it.
    Recorder recorder;
    auto mainSubs = subscribeAll(recorder, mainEvents(), "main.");
    auto lowSubs = subscribeAll(recorder, lowEvents(), "low.");
    // Checks that the lists are complete. An event missing from them would not be heard, and one
    // raised by mistake could then pass unnoticed.
    ASSERT_EQ(mainSubs.size(), 81u);
    ASSERT_EQ(lowSubs.size(), 56u);

    // One recorder listens to both lines throughout, so a callback that leaks to the other line
    // appears as an extra event and fails the comparison.
    for (const bool lowLine : {false, true}) {
        for (const CallbackRow& row : kCallbacks) {
            SCOPED_TRACE(std::string(lowLine ? "low " : "main ") + row.method);
            std::vector<Received> expected;
            // All codes of a callback are sent before the queue runs. The comparison below
            // therefore also checks that events come out in the order they went in.
            for (const CodeRow& code : kCodes) {
                const JavaArgs args = callbackArgs(row, code.code);
                // The listener's methods give Java nothing back, and an unknown code is no
                // exception to that.
                EXPECT_EQ(android::invokeProxy(JavaValue(proxies[lowLine ? 1 : 0]), row.method, args), JavaValue());
                if (auto event = expectedEvent(row, code, lowLine))
                    expected.push_back(Received{*event, std::get<std::string>(args[1]), "unit", extraOf(row), {}});
            }
            // Only a Click runs before the queue's pass.
            const auto early = recorder.take();
            const bool click = std::string(row.method) == "onClick";
            // A click is handled inside the call from Java, so its events are already here. For
            // the other callbacks the recorder must still be empty.
            EXPECT_EQ(early, click ? expected : std::vector<Received>{});
            w.world.step();
            const auto late = recorder.take();
            // The reverse of the check above: clicks must not be delivered a second time by the
            // queue, and the rest must now have arrived.
            EXPECT_EQ(late, click ? std::vector<Received>{} : expected);
        }
    }
    // Codes without a format and callbacks without an event are normal input and must not be
    // logged as errors.
    EXPECT_EQ(w.world.log().count(engine::LogLevel::Error), 0u);
}

TEST(AdmobBridgeCallbacks, MalformedCallbacksAreIgnoredAndNullStringsReadEmpty) {
    BridgeWorld w;
    w.add<AdsAdmobMyBridge>("main");
    const auto proxy = w.java.proxies(kListener).at(0);
    Recorder recorder;
    auto subs = subscribeAll(recorder, mainEvents(), "");
    // A default value stands for Java's null.
    const JavaValue none;
    // Code 4 is a real format and its Loaded event has a subscriber, so each case fails only
    // because of the fault named beside it. The number must arrive as a 32-bit integer: the same 4
    // as text or as a long is refused.
    const std::vector<JavaArgs> ignored = {
        {},                                            // no typeAds
        {none, S("full_default"), S("id")},            // null typeAds
        {S("4"), S("full_default"), S("id")},          // text typeAds
        {JavaValue(int64_t{4}), S("full_default"), S("id")},  // long typeAds
        {I(4), S("full_default")},                     // an argument short
        {I(4), I(1), S("id")},                         // a number for the placement
    };
    for (const auto& args : ignored) {
        SCOPED_TRACE(android::describe(args));
        EXPECT_EQ(android::invokeProxy(JavaValue(proxy), "onLoaded", args), JavaValue());
    }
    // The bad callbacks were dropped on arrival. Checking the queue before any step shows they are
    // not waiting in it either.
    EXPECT_EQ(mygame::sdk::AdsProcessCB::pendingCount(), 0u);

    // Here only the strings are null while the code is valid, so the callback is delivered with
    // empty text in place of each null.
    android::invokeProxy(JavaValue(proxy), "onLoadFail", {I(4), none, none, none});
    // The amount is larger than 32 bits can hold, so it would come out changed if it were narrowed
    // on the way. The null currency leaves nothing between the bars in "3||5000000123".
    android::invokeProxy(JavaValue(proxy), "onPaidEvent",
                         {I(5), S("gift_default"), S("id"), I(3), none, JavaValue(int64_t{5'000'000'123})});
    w.world.step();
    EXPECT_EQ(recorder.take(), (std::vector<Received>{{"onInterstitialLoadFail", "", "", "", {}},
                                                      {"onRewardPaid", "gift_default", "id", "3||5000000123", {}}}));
    // A method the listener does not have is Java's error, not a callback.
    EXPECT_THROW(android::invokeProxy(JavaValue(proxy), "onSomethingElse", {I(4)}), android::JavaException);
}

TEST(AdmobBridgeCallbacks, NothingIsQueuedWithoutHandlersAndARemovedHandlerIsNotCalled) {
    BridgeWorld w;
    w.add<AdsAdmobMyBridge>("main");
    const auto proxy = w.java.proxies(kListener).at(0);
    // No handler is subscribed yet, so this callback is dropped at once and takes no place in the
    // queue.
    android::invokeProxy(JavaValue(proxy), "onLoaded", {I(4), S("full_default"), S("id")});
    EXPECT_EQ(mygame::sdk::AdsProcessCB::pendingCount(), 0u);

    int calls = 0;
    auto sub = AdsAdmobMyBridge::onInterstitialLoaded().subscribe([&](const std::string&, const std::string&) { ++calls; });
    android::invokeProxy(JavaValue(proxy), "onLoaded", {I(4), S("full_default"), S("id")});
    // The same callback is queued once there is a handler, so subscribers are looked for when the
    // callback arrives.
    EXPECT_EQ(mygame::sdk::AdsProcessCB::pendingCount(), 1u);
    // Unsubscribing between queueing and delivery is the case under test. The queued entry must
    // not hold on to a handler that has gone.
    sub.unsubscribe();
    w.world.step();
    EXPECT_EQ(calls, 0);
    // The entry was consumed by the step even though it had no one left to call.
    EXPECT_EQ(mygame::sdk::AdsProcessCB::pendingCount(), 0u);
    EXPECT_EQ(w.world.log().count(engine::LogLevel::Error), 0u);
}

// ---- registration ----

TEST(AdmobBridgeRegistration, TheFirstBridgeRegistersADuplicateStaysUnused) {
    BridgeWorld w;
    // The instance does not exist until a bridge is added, and code that asks earlier gets null.
    EXPECT_EQ(AdsAdmobMyBridge::Instance(), nullptr);
    auto& first = w.add<AdsAdmobMyBridge>("first");
    auto& second = w.add<AdsAdmobMyBridge>("second");
    EXPECT_EQ(AdsAdmobMyBridge::Instance(), &first);
    // Registration renames the bridge's object to a fixed name. The duplicate keeps the name it
    // was created with.
    EXPECT_EQ(first.gameObject().name(), "AdsAdmobMyBridge");
    EXPECT_EQ(second.gameObject().name(), "second");
    EXPECT_NE(first.adsAdmobIF, nullptr);
    EXPECT_EQ(second.adsAdmobIF, nullptr);
    // The duplicate created no Java controller, which is why its adsAdmobIF stays null.
    EXPECT_EQ(w.controllers().size(), 1u);
    EXPECT_EQ(AdsAdmobMyLowBridge::Instance(), nullptr);  // the lines are apart

    // The duplicate refuses: nothing is sent, a show answers false.
    w.java.clearCalls();
    // Scripting true makes the next check meaningful: false can then come only from the
    // duplicate's own refusal.
    answerShows(w.java);
    EXPECT_FALSE(second.showFull("full_default"));
    EXPECT_TRUE(w.controllerCalls().empty());
}

TEST(AdmobBridgeRegistration, CallbacksAfterTheBridgeIsGoneAreDroppedUntilANewOneRegisters) {
    BridgeWorld w;
    auto& first = w.add<AdsAdmobMyBridge>("first");
    const auto oldProxy = w.java.proxies(kListener).at(0);
    Recorder recorder;
    // The events are static and do not belong to a bridge, so this one subscription lasts through
    // the removal of the first bridge and the arrival of the next.
    auto sub = hook(&AdsAdmobMyBridge::onInterstitialLoaded)(recorder, "loaded");

    // The removal is checked after a step, so the test does not depend on whether the object
    // disappears at once.
    engine::destroy(first.gameObject());
    w.world.step();
    EXPECT_EQ(AdsAdmobMyBridge::Instance(), nullptr);
    android::invokeProxy(JavaValue(oldProxy), "onLoaded", {I(4), S("before"), S("id")});
    w.world.step();
    // The handler is still subscribed, so silence here means the callback was dropped because no
    // bridge is registered.
    EXPECT_TRUE(recorder.take().empty());

    // A new bridge makes its own controller; the old one's callbacks reach the same events.
    auto& next = w.add<AdsAdmobMyBridge>("next");
    EXPECT_EQ(AdsAdmobMyBridge::Instance(), &next);
    EXPECT_EQ(w.controllers().size(), 2u);
    // The proxy of the removed bridge is used on purpose. It works again because a bridge is
    // registered once more, and the recorder receives "after" but never "before".
    android::invokeProxy(JavaValue(oldProxy), "onLoaded", {I(4), S("after"), S("id")});
    w.world.step();
    EXPECT_EQ(recorder.take(), (std::vector<Received>{{"loaded", "after", "id", "", {}}}));
}

// ---- failures ----

TEST(AdmobBridgeFailures, AControllerThatCannotBeMadeRefusesEveryCommandAndLogsOnce) {
    BridgeWorld w;
    // Must come before the bridges are added, because each one tries to create its controller at
    // that point.
    w.java.removeClass(kController);
    auto& main = w.add<AdsAdmobMyBridge>("main");
    auto& low = w.add<AdsAdmobMyLowBridge>("low");
    // A failed controller does not stop registration. Callers still find the instance and get
    // refusals from it.
    EXPECT_EQ(AdsAdmobMyBridge::Instance(), &main);
    Recorder recorder;
    auto a = hook(&AdsAdmobMyBridge::onInterstitialLoadFail)(recorder, "main.full");
    auto b = hook(&AdsAdmobMyBridge::onBNLoadFail)(recorder, "main.bn");
    auto c = hook(&AdsAdmobMyLowBridge::onInterstitialLoadFail)(recorder, "low.full");

    // Even with shows scripted to succeed, the ones below answer false, because there is no
    // controller to ask.
    answerShows(w.java);
    EXPECT_FALSE(main.showFull("full_default"));
    EXPECT_FALSE(main.showBanner("bn_default", 1, 320, 50, 0, 0.0f));
    main.hideBanner();
    main.setCfNtFull(1, 2, 3, 4, 5, 6);
    // A load has no return value to refuse with, so its failure is reported through the LoadFail
    // event of its own format, with the placement and unit it was asked for. The shows, the hide
    // and the setting above raise no event here.
    main.loadFull("full_default", "u1");
    main.loadBanner("bn_default", "u2");
    EXPECT_FALSE(low.showFull("full_default", 0));
    low.loadFull("full_default", "u3");
    EXPECT_TRUE(w.controllerCalls().empty());

    EXPECT_TRUE(recorder.take().empty());  // heard through the queue, not at once
    w.world.step();
    const std::string err = mygame::sdk::AdmobBridgeLine::kNoProxy;
    // Three loads give three events, in the order of the calls and across both lines.
    EXPECT_EQ(recorder.take(), (std::vector<Received>{{"main.full", "full_default", "u1", err, {}},
                                                      {"main.bn", "bn_default", "u2", err, {}},
                                                      {"low.full", "full_default", "u3", err, {}}}));
    // Several commands were refused on each line by now, yet there is one message for each, so the
    // failure is logged at creation and not per command.
    EXPECT_EQ(w.world.log().containing("AdsAdmobMyAndroid: the AdMob controller could not be created").size(), 1u);
    EXPECT_EQ(w.world.log().containing("AdsAdmobMyLowAndroid: the AdMob controller could not be created").size(), 1u);
    EXPECT_EQ(w.java.liveReferences(), 0u);  // the activity was let go of
}

TEST(AdmobBridgeFailures, AJavaErrorInACommandIsLoggedAndAnsweredAsAFailure) {
    BridgeWorld w;
    auto& main = w.add<AdsAdmobMyBridge>("main");
    auto& low = w.add<AdsAdmobMyLowBridge>("low");
    const android::JavaException boom(android::java_errors::kRuntime, "boom");
    // The errors are scripted on the class, so they hit the controllers of both lines. loadGift is
    // called on the low bridge below, the other three on the main one.
    for (const char* m : {"showFull", "loadFull", "hideBanner", "loadGift"}) w.java.fail(kController, m, boom);
    Recorder recorder;
    auto a = hook(&AdsAdmobMyBridge::onInterstitialLoadFail)(recorder, "main.full");
    auto b = hook(&AdsAdmobMyLowBridge::onRewardLoadFail)(recorder, "low.gift");

    EXPECT_FALSE(main.showFull("full_default"));
    // A hide has neither an answer nor a failure event, so the log checked below is the one place
    // where its error shows.
    EXPECT_NO_THROW(main.hideBanner());
    main.loadFull("full_default", "u1");
    low.loadGift("gift_default", "u2");
    w.world.step();
    // The exception's own text reaches both the load's failure event and the log, so the handler
    // sees the same reason as the log.
    const std::string err = boom.what();
    EXPECT_EQ(recorder.take(), (std::vector<Received>{{"main.full", "full_default", "u1", err, {}},
                                                      {"low.gift", "gift_default", "u2", err, {}}}));
    // Each line names the bridge and the command as well as the error, so failures of the two
    // lines can be told apart in one log.
    for (const char* line : {"AdsAdmobMyBridge showFull failed: ", "AdsAdmobMyBridge hideBanner failed: ",
                             "AdsAdmobMyBridge loadFull failed: ", "AdsAdmobMyLowBridge loadGift failed: "})
        EXPECT_TRUE(w.world.log().contains(std::string(line) + err)) << line;
}

TEST(AdmobBridgeFailures, WithoutTheQueueACallbackIsLoggedAndLostNotThrownToJava) {
    BridgeWorld w(/*withQueue=*/false);
    w.add<AdsAdmobMyBridge>("main");
    const auto proxy = w.java.proxies(kListener).at(0);
    int calls = 0;
    auto sub = AdsAdmobMyBridge::onInterstitialLoaded().subscribe([&](const std::string&, const std::string&) { ++calls; });
    // A normal empty result means that no exception crossed back into Java, although the callback
    // could not be queued.
    EXPECT_EQ(android::invokeProxy(JavaValue(proxy), "onLoaded", {I(4), S("full_default"), S("id")}), JavaValue());
    EXPECT_TRUE(w.world.log().contains("AdsAdmobMyBridge: a callback is lost: AdsProcessCB could not find"));
    // A Click needs no queue.
    auto click = AdsAdmobMyBridge::onInterstitialClick().subscribe([&](const std::string&, const std::string&) { ++calls; });
    android::invokeProxy(JavaValue(proxy), "onClick", {I(4), S("full_default"), S("id")});
    w.world.step();
    // The count of one is the click. The lost callback is not kept for later, so the step did not
    // bring it back.
    EXPECT_EQ(calls, 1);
}

TEST(AdmobBridgeFailures, AClickHandlerThatThrowsStaysOnTheNativeSide) {
    BridgeWorld w;
    w.add<AdsAdmobMyBridge>("main");
    const auto proxy = w.java.proxies(kListener).at(0);
    // A click is used because its handler runs inside the call from Java, so there is no queue
    // between the exception and the Java caller.
    auto sub = AdsAdmobMyBridge::onRewardClick().subscribe(
        [](const std::string&, const std::string&) { throw std::runtime_error("handler broke"); });
    EXPECT_EQ(android::invokeProxy(JavaValue(proxy), "onClick", {I(5), S("gift_default"), S("id")}), JavaValue());
    // The message names the listener's method and includes the handler's own text, so the failing
    // handler can be found from the log.
    EXPECT_TRUE(w.world.log().contains("AdsAdmobMyAndroid onClick failed: handler broke"));
}

}  // namespace
