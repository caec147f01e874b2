// The store's answers come from the store's own thread: each reaches the purchase front on the main
// thread, and an answer still on its way when the front goes reaches nothing. Run under
// ThreadSanitizer by the test command.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "sdk/services/StoreClient.h"
#include "tests/sdk/services/InappWorld.h"

namespace {

using namespace inapp_testing;

// The front is asked for an id such as coins, while the store lists products by pkg, so the pkg
// values here must match the product names in shop().
constexpr const char* kCatalogue = R"({"default": {
  "consum": [{"id": "coins", "pkg": "shop.coins", "price": "$1"}],
  "sub": [{"id": "vip", "pkg": "shop.vip", "price": "$4", "period": 3}]}})";

std::shared_ptr<android::host::StoreTable> shop() {
    auto table = std::make_shared<android::host::StoreTable>();
    table->products = {{"shop.coins", "1 EUR", 1'000'000, true, 0, android::host::StoreProduct::Outcome::Purchased},
                       {"shop.vip", "4 EUR", 4'000'000, true, 30, android::host::StoreProduct::Outcome::Purchased}};
    return table;
}

template <typename Done>
bool stepUntil(InappWorld& w, Done done) {
    // The deadline is in real time because the answers come from a real thread, whatever the test
    // world's clock says. A lost answer then returns false after ten seconds instead of hanging
    // the run.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        w.world.step();
    }
    return true;
}

TEST(StoreClientThreads, EveryAnswerReachesTheFrontOnTheMainThreadOnce) {
    InappWorld w;
    w.writeCatalogue(kCatalogue);
    w.withStore(shop());
    w.start();
    ASSERT_TRUE(w.front->IsInitialized());
    const std::thread::id main = std::this_thread::get_id();
    int answers = 0, offMain = 0;
    // Each purchase waits for its answer before the next one starts. A duplicate arriving in the
    // same step would take the count past i + 1, and the wait would time out. The counters are
    // plain ints, so a callback on the store's thread would also be a data race.
    for (int i = 0; i < 50; ++i) {
        ASSERT_TRUE(w.front->BuyPackage("coins", "loop", [&](const PurchaseCallback& r) {
            ++answers;
            if (std::this_thread::get_id() != main || r.status != 1) ++offMain;
        }));
        ASSERT_TRUE(stepUntil(w, [&] { return answers == i + 1; }));
    }
    std::vector<std::string> restored;
    w.front->RestorePurchases([&](const PurchaseCallback& r) { restored.push_back(r.skuid); });
    // No restore callback is expected, so the log line is the only sign that the restore has
    // finished.
    ASSERT_TRUE(stepUntil(w, [&] { return w.world.log().contains("mysdk: IAP RestorePurchases done"); }));
    EXPECT_EQ(offMain, 0);
    EXPECT_TRUE(restored.empty());  // a consumable is never owned
}

TEST(StoreClientThreads, AnAnswerQueuedBeforeTheClientGoesReachesNothing) {
    InappWorld w;
    w.withStore(shop());
    int calls = 0;
    mygame::sdk::StoreClient::Handlers handlers;
    handlers.restoreDone = [&](bool) { ++calls; };
    auto client = std::make_unique<mygame::sdk::StoreClient>(std::move(handlers));
    std::thread java([&] { client->invoke("onRestoreDone", {true}); });
    // Joining before the checks makes the order certain: the answer is already queued, and not yet
    // delivered, when the client is destroyed.
    java.join();
    EXPECT_EQ(mygame::sdk::AdsProcessCB::pendingCount(), 1u);
    client.reset();
    // The step still takes the queued entry, so the pending count falls to 0, but the handler must
    // not run.
    w.world.step();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(mygame::sdk::AdsProcessCB::pendingCount(), 0u);
}

TEST(StoreClientThreads, OddAnswersAreIgnoredAndAnUnknownMethodRaises) {
    InappWorld w;
    w.withStore(shop());
    int calls = 0;
    mygame::sdk::StoreClient::Handlers handlers;
    handlers.purchased = [&](const std::string&, int32_t, int64_t, int64_t, const std::string&) { ++calls; };
    mygame::sdk::StoreClient client(std::move(handlers));
    std::thread java([&] {
        // The second argument is a string where the handler takes an int32_t, so this call is
        // logged and dropped; the next one has the right types and is the single call counted.
        client.invoke("onPurchase", {std::string("a"), std::string("1"), int64_t{0}, int64_t{0}, std::string()});
        client.invoke("onPurchase", {std::string("a"), int32_t{1}, int64_t{5}, int64_t{0}, std::string("ok")});
        // The exception is raised on the calling thread, so it must be caught inside this lambda;
        // leaving it would terminate the process.
        EXPECT_THROW(client.invoke("onRefund", {}), android::JavaException);
    });
    java.join();
    w.world.step();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(w.world.log().contains("StoreClient onPurchase ignored: unexpected arguments"));
}

}  // namespace
