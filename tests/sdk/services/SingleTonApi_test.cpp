// The typed backend APIs without a network: request ids, the singleton's lookup in the client's registry,
// answers decoded and dispatched to the waiting callback once, and refusals without a client.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "sdk/services/ApiManager.h"
#include "sdk/services/GiftCodeAPI.h"
#include "sdk/services/SingleTonApi.h"
#include "tests/support/TestWorld.h"

namespace {

using Myapi::ApiManager;
using Myapi::GiftCodeAPI;
using Myapi::GiftCodeOb;

// A second API type, so that each test starts with a fresh singleton of its own.
struct Plain {
    std::string text;
    static Plain fromJson(const MyJson::JsonValue& v) {
        if (!v.isDictionary()) throw std::runtime_error("not an object");
        return {std::string(v["text"].asString())};
    }
};
class PlainApi : public Myapi::SingleTonApi<PlainApi, Plain> {
public:
    std::vector<std::string> events;
    void OnError(int64_t id, const std::string& e) override { events.push_back("err " + std::to_string(id) + " " + e); }
    void Process(int64_t id, const Plain& p) override { events.push_back("ok " + std::to_string(id) + " " + p.text); }
};

TEST(SingleTonApi, QueueIdsStayAboveEveryIdHandedOut) {
    testing_support::TestWorld world;
    GiftCodeAPI api;
    const auto cb = [](const GiftCodeOb*) {};
    EXPECT_EQ(api.addQueueCallback(40, nullptr), 40);  // no callback: nothing stored
    EXPECT_EQ(api.idCurrMax, -1);
    EXPECT_EQ(api.addQueueCallback(40, cb), 40);        // idCurrMax -1: unchanged
    EXPECT_EQ(api.addQueueCallback(100, cb), 100);
    EXPECT_EQ(api.addQueueCallback(150, cb), 150);
    EXPECT_EQ(api.addQueueCallback(90, cb), 151);
    EXPECT_EQ(api.addQueueCallback(151, cb), 152);
    EXPECT_EQ(api.idCurrMax, 152);
    EXPECT_EQ(api.callBacks.size(), 5u);
}

TEST(SingleTonApi, AnswersAreDecodedOrEndInOnError) {
    testing_support::TestWorld world;
    PlainApi api;
    api.onLoadOk(1, R"({"text":"hello"})");
    api.onLoadOk(2, "[1,2]");
    api.onLoadOk(3, "{\"text\":");
    api.onLoadErr(4, "HTTP 500");
    ASSERT_EQ(api.events.size(), 4u);
    EXPECT_EQ(api.events[0], "ok 1 hello");
    EXPECT_EQ(api.events[1], "err 2 not an object");
    EXPECT_EQ(api.events[2].rfind("err 3 Error: ", 0), 0u) << api.events[2];
    EXPECT_EQ(api.events[3], "err 4 HTTP 500");
}

TEST(GiftCodeAPI, DispatchesOnceAndARaisingCallbackIsNotCalledAgain) {
    testing_support::TestWorld world;
    GiftCodeAPI api;
    struct Got {
        bool hasData;
        int status;
        size_t rewards;
    };
    std::vector<Got> got;
    const auto note = [&](const GiftCodeOb* d) {
        got.push_back({d != nullptr, d ? d->status : -1, d ? d->rewards.size() : 0});
    };
    const int64_t a = api.addQueueCallback(10, note);
    const int64_t b = api.addQueueCallback(11, note);
    const int64_t c = api.addQueueCallback(12, [&](const GiftCodeOb* d) {
        got.push_back({d != nullptr, 0, 0});
        throw std::runtime_error("callback raised");
    });
    api.onLoadOk(a, R"({"message":"ok","status":1,"rewards":[{"amount":5,"type":2},{"amount":1,"type":0}]})");
    api.onLoadOk(a, R"({"status":1})");  // already answered: nobody waits
    api.onLoadOk(b, R"({"status":"one"})");  // a field of the wrong kind: an error, no record
    api.onLoadOk(c, R"({"status":1})");  // Process raises inside the callback: OnError finds nothing
    ASSERT_EQ(got.size(), 3u);
    EXPECT_TRUE(got[0].hasData);
    EXPECT_EQ(got[0].status, 1);
    EXPECT_EQ(got[0].rewards, 2u);
    EXPECT_FALSE(got[1].hasData);
    EXPECT_TRUE(got[2].hasData);
    EXPECT_TRUE(api.callBacks.empty());
}

TEST(GiftCodeAPI, WithoutAClientOrEndpointTheAnswerIsAnErrorInTheNextFrame) {
    testing_support::TestWorld world;
    std::vector<std::string> events;
    {
        PlainApi& api = PlainApi::Instance();  // no client: a standalone one, with a log line
        EXPECT_EQ(&api, &PlainApi::Instance());
        EXPECT_TRUE(world.log().contains("mysdk: SingleTonApi Instance: no backend client"));
        api.events.clear();
        api.GetRequest(7, "https://backend.example/x");
        EXPECT_TRUE(api.events.empty());
        world.step();
        EXPECT_EQ(api.events, std::vector<std::string>{"err 7 no backend client"});
        EXPECT_TRUE(world.log().contains("BaseApi GetRequest https://backend.example/x id=7 failed: no backend client"));
        world.step();
        EXPECT_EQ(api.events.size(), 1u);
    }

    GiftCodeAPI gift;
    std::vector<bool> answers;
    gift.check("CODE-1", [&](const GiftCodeOb* d) { answers.push_back(d != nullptr); });
    EXPECT_TRUE(answers.empty());
    world.step();
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_TRUE(gift.callBacks.empty());
}

TEST(SingleTonApi, InstanceIsTheRegistryEntryWhileItLives) {
    testing_support::TestWorld world;
    auto& object = engine::GameObject::create("ApiManager");
    auto& client = object.addComponent<ApiManager>();
    {
        PlainApi registered;
        client.listApi.push_back(&registered);
        EXPECT_EQ(&PlainApi::Instance(), &registered);
        client.listApi.clear();
    }
    // The entry is gone: a standalone one is used instead of a dangling one.
    PlainApi& own = PlainApi::Instance();
    own.events.clear();
    own.onLoadErr(1, "x");
    EXPECT_EQ(own.events.size(), 1u);
}

}  // namespace
