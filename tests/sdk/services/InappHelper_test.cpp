// The purchase front: the catalogue of the player's country, prices and grants, and purchases and
// restores that are granted only on the answer of the host's simulated store.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "tests/sdk/services/InappWorld.h"

namespace {

using namespace inapp_testing;
using android::host::StoreOwned;
using android::host::StoreProduct;
using android::host::StoreTable;
using Outcome = StoreProduct::Outcome;

// The faults in "coins" and "odd" are deliberate: entries without a number, a repeated key, and
// values of the wrong type sit beside good ones, to show which are skipped and what still gets
// through. Prices are in dollars while the store answers in euros, so a price's text tells where
// it came from.
constexpr const char* kCatalogue = R"({
  "default": {
    "consum": [
      {"id": "coins", "pkg": "shop.coins", "price": "$1", "vip": "7",
       "receiver": {"money": "coin:100,gem:5,broken,x:1a,y:,coin:7", "items": "key:2,bad:z,hint:3",
                    "equipments": "sword:1#2#3,shield:4#x", "vipPoint": 3, "unknown": 1}},
      {"id": "pass", "pkg": "shop.pass", "price": "$2", "period": 3, "receiver": {"removeads": -3}},
      {"id": "odd", "pkg": "shop.odd", "price": "$9", "vip": 1.5, "period": "x", "mem_price": 1}
    ],
    "non_consum": [{"id": "noads", "pkg": "shop.noads", "price": "$3", "period": 9, "receiver": {"removeads": 1}}],
    "sub": [{"id": "vip", "pkg": "shop.vip", "price": "$4", "period": 30, "receiver": {"removeads": 4}}]
  },
  "vn": {"consum": [{"id": "coins_vn", "pkg": "shop.coins.vn", "price": "10000d"}]}
})";

// Each call builds a new table, so a test can change an outcome or add owned purchases without
// affecting the others.
std::shared_ptr<StoreTable> shop() {
    auto table = std::make_shared<StoreTable>();
    table->currency = "EUR";
    // The whole number is the price in millionths, so 1'090'000 is 1.09. The outcomes differ so
    // that one table covers a purchase, a cancellation and a failure, and shop.odd has an empty
    // display price to exercise the fallback to a stored one.
    table->products = {
        {"shop.coins", "1,09 EUR", 1'090'000, true, 0, Outcome::Purchased},
        {"shop.pass", "2,19 EUR", 2'190'000, true, 0, Outcome::Purchased},
        {"shop.odd", "", 0, true, 0, Outcome::Cancelled},
        {"shop.noads", "3,29 EUR", 3'290'000, false, 0, Outcome::Failed},
        {"shop.vip", "4,39 EUR", 4'390'000, true, 30, Outcome::Purchased},
    };
    return table;
}

TEST(InappHelperCatalogue, TheCountrysPackagesOrTheDefaultAndTheResourceWhenTheFileIsTooShort) {
    struct Case {
        const char* stored;
        const char* file;  // null: no file
        const char* expectId;
    } cases[] = {
        {"vi", kCatalogue, "coins_vn"},       // mapped to "vn"
        {"fr", kCatalogue, "coins"},          // not in the catalogue: "default"
        {"", "{       }", "res_pkg"},         // 9 characters: the built-in resource
        {"", nullptr, "res_pkg"},
    };
    for (const Case& c : cases) {
        InappWorld w;
        // The resource is registered in every case, so the first two also show that a usable file
        // takes precedence over it.
        w.world.engine().resources().registerText(
            "Inapp/Android/data", R"({"default": {"consum": [{"id": "res_pkg", "pkg": "r", "price": "1"}]}})");
        if (c.file) w.writeCatalogue(c.file);
        w.prefs().setString("mem_countryCode", c.stored);
        w.start();
        EXPECT_EQ(w.front->listCurr.listWithId.count(c.expectId), 1u) << c.stored;
        // Packages are held under their id and under their product id. Equal sizes show that none
        // is reachable through one index only.
        EXPECT_EQ(w.front->listCurr.listWithId.size(), w.front->listCurr.listWithSku.size());
    }
}

// One bad package rejects the whole catalogue, not just itself, so the front never works with a
// partly read list. Compare the wrong "vip" and "period" values of "odd", which only count as
// absent.
TEST(InappHelperCatalogue, AnInvalidCatalogueLeavesNoPackagesWithALogLine) {
    // In the last two texts each package is valid alone. They fail because an id is used in both
    // consum and sub, and because two ids share the product "s", which would make a lookup by
    // either key ambiguous.
    const char* bad[] = {
        "{\"default\": {\"consum\": [",                                             // does not decode
        R"({"us": {"consum": [{"id": "a", "pkg": "a", "price": "1"}]}})",             // no default
        R"({"default": {"consum": [{"id": 5, "pkg": "a", "price": "1"}]}})",          // id no text
        R"({"default": {"consum": [{"id": "a", "pkg": "a"}]}})",                      // no price
        R"({"default": {"consum": [{"id": "a", "pkg": "a", "price": "1"}], "sub": [{"id": "a", "pkg": "b", "price": "1"}]}})",
        R"({"default": {"consum": [{"id": "a", "pkg": "s", "price": "1"}, {"id": "b", "pkg": "s", "price": "1"}]}})",
    };
    for (const char* text : bad) {
        InappWorld w;
        w.writeCatalogue(text);
        w.start();
        EXPECT_TRUE(w.front->listAll.empty()) << text;
        EXPECT_TRUE(w.front->listCurr.listWithId.empty()) << text;
        EXPECT_TRUE(w.world.log().contains("mysdk: IAP catalogue invalid, no packages: ")) << text;
        // With no packages the purchase is refused by its return value; the front stays usable and
        // doesn't fail on the empty lists.
        EXPECT_FALSE(w.front->BuyPackage("a", "shop", nullptr));
    }
}

TEST(InappHelperCatalogue, NumbersGrantsAndAdRemoval) {
    InappWorld w;
    w.writeCatalogue(kCatalogue);
    w.start();
    InappHelper& f = *w.front;
    // A number may be written as text, so "7" is read as 7.
    EXPECT_EQ(f.getPointVip("coins"), 7);  // an integer text
    EXPECT_EQ(f.getPointVip("odd"), 0);    // 1.5 counts as absent
    EXPECT_EQ(f.getDayReward("odd"), 0);
    EXPECT_TRUE(w.world.log().contains("IAP catalogue: odd \"vip\" is no integer, taken as absent"));
    EXPECT_TRUE(w.world.log().contains("IAP catalogue: odd \"period\" is no integer, taken as absent"));
    EXPECT_EQ(f.getDayReward("pass"), 3);
    EXPECT_EQ(f.getDayReward("noads"), 0);  // never a period for a non-consumable
    EXPECT_EQ(f.getDayReward("nothing"), 0);

    // The list holds coin:100 and later coin:7. The result is neither 7 nor the sum 107.
    EXPECT_EQ(f.getMoneyRcv("coins", "coin"), 100);  // the first entry of a key counts
    EXPECT_EQ(f.getMoneyRcv("coins", "gem"), 5);
    EXPECT_EQ(f.getMoneyRcv("coins", "x"), 0);  // malformed amounts are skipped
    // Only coin and gem remain of six entries: "broken", "x:1a" and "y:" have no whole number, and
    // the second coin adds nothing.
    EXPECT_EQ(f.getReceiver("coins")->getMoneys().size(), 2u);
    EXPECT_EQ(f.getItemRcv("coins", "hint"), 3);  // the entry after a malformed one is read
    EXPECT_EQ(f.getItemRcv("coins", "bad"), 0);
    ASSERT_NE(f.getEquipmentRcv("coins", "sword"), nullptr);
    // An equipment entry carries several values, split at "#", and their order is kept.
    EXPECT_EQ(f.getEquipmentRcv("coins", "sword")->listValue, (std::vector<int32_t>{1, 2, 3}));
    // One bad value drops the entire entry: "4#x" doesn't become a shield with the single value 4.
    EXPECT_EQ(f.getEquipmentRcv("coins", "shield"), nullptr);
    EXPECT_TRUE(w.world.log().contains("mysdk: ex=equipments entry \"shield:4#x\" has no integer amount, skipped"));
    EXPECT_EQ(f.getReceiver("coins")->vipPoint, 3);
    EXPECT_EQ(f.getReceiver("coins")->countAllItemRcv(), 6 + 3);
    EXPECT_EQ(f.getReceiver("nothing"), nullptr);
    EXPECT_EQ(f.getMoneyRcv("nothing", "coin"), 0);

    struct AdCase {
        const char* id;
        bool full, all;
    } ads[] = {{"pass", false, false}, {"noads", true, false}, {"vip", true, true}, {"nothing", false, false}};
    // The removeads values behind these rows are -3, 1 and 4: the first removes nothing, 1 sets
    // only the first answer, and 4 sets both. An unknown id answers false instead of failing.
    for (const AdCase& c : ads) {
        EXPECT_EQ(f.getRemoveAdsFull(c.id), c.full) << c.id;
        EXPECT_EQ(f.getRemoveAllAds(c.id), c.all) << c.id;
    }
    EXPECT_EQ(f.getReceiver("pass")->removeads, 0);  // negative counts as 0
}

TEST(InappHelperPrices, StoredAndStorePricesAndThePriceFile) {
    InappWorld w;
    w.writeCatalogue(kCatalogue);
    // The catalogue's own price for this package is "$9", so reading "7,77 EUR" later proves that
    // the stored text was used.
    w.prefs().setString("shop.odd", "7,77 EUR");  // "mem_price" 1 reads the stored text under the product id
    // The store is attached before start, since its prices are expected to be in place right after
    // it.
    w.withStore(shop());
    w.start();
    InappHelper& f = *w.front;
    ASSERT_TRUE(f.IsInitialized());
    EXPECT_EQ(f.CurrencyCode, "EUR");
    EXPECT_EQ(f.getPrice("coins"), "1,09 EUR");
    // The decimal price comes from the store's millionths, 1'090'000 / 1'000'000, so the comma in
    // the display text needs no parsing.
    EXPECT_DOUBLE_EQ(f.getPriceDecimal("coins"), 1.09);
    // An empty display price from the store must not replace a price already known, or the shop
    // would show a blank.
    EXPECT_EQ(f.getPrice("odd"), "7,77 EUR");  // the store has no display price for it
    EXPECT_EQ(f.getPrice("nothing"), "");
    EXPECT_DOUBLE_EQ(f.getPriceDecimal("nothing"), 0.0);

    std::ifstream file(w.world.dataDir() / "files" / "mem_iap_price.txt");
    const std::string saved((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The file is compared as exact text: keys are product ids in alphabetical order, without
    // spaces. It holds the prices in effect, so shop.odd appears with its stored price although
    // the store gave none.
    EXPECT_EQ(saved, R"({"shop.coins":"1,09 EUR","shop.noads":"3,29 EUR","shop.odd":"7,77 EUR","shop.pass":"2,19 EUR","shop.vip":"4,39 EUR"})");

    // The file read back sets prices; an undecodable file changes nothing.
    f.listCurr.listWithId["coins"]->price = "?";
    // The price was set to "?" just before, so getting the old text back shows that it was read
    // from the file.
    f.getMemPrice();
    EXPECT_EQ(f.getPrice("coins"), "1,09 EUR");
    // The stream is a temporary and closes at the end of this statement, so the cut-off text is on
    // disk before getMemPrice reads it.
    std::ofstream(w.world.dataDir() / "files" / "mem_iap_price.txt") << "{\"shop.coins\": ";
    f.getMemPrice();
    EXPECT_EQ(f.getPrice("coins"), "1,09 EUR");
    EXPECT_TRUE(w.world.log().contains("mysdk: IAP ex=the price file does not decode, prices kept"));
}

// BuyPackage returning true means only that the request has started. The result arrives through
// the callback once the store has answered, with status 1 for a purchase and 0 for a cancelled or
// failed one.
TEST(InappHelperPurchase, GrantedOnlyOnTheStoresAnswerWithStatusOneOrZero) {
    InappWorld w;
    w.writeCatalogue(kCatalogue);
    w.withStore(shop());
    w.start();
    InappHelper& f = *w.front;
    struct Case {
        const char* id;
        int32_t status;
        int32_t isPurchase;  // "iap_isPurchase" after the answer
    } cases[] = {{"odd", 0, 0}, {"noads", 0, 0}, {"coins", 1, 1}};
    for (const Case& c : cases) {
        std::vector<std::string> answers;
        ASSERT_TRUE(f.BuyPackage(c.id, std::string("where_") + c.id, [&](const PurchaseCallback& r) {
            answers.push_back(r.skuid + "=" + std::to_string(r.status));
        })) << c.id;
        // A state other than 0 marks the request as pending. It has to return to 0 with the
        // answer, also after a failure, or the next case's request would be refused.
        EXPECT_NE(f.CurrStatePurchase, 0);
        EXPECT_EQ(f.buyWhere, std::string("where_") + c.id);
        EXPECT_TRUE(answers.empty()) << "nothing is granted before the store answers";
        w.settle();
        EXPECT_EQ(answers, std::vector<std::string>{std::string(c.id) + "=" + std::to_string(c.status)});
        EXPECT_EQ(f.CurrStatePurchase, 0);
        EXPECT_EQ(InappHelper::isPurchase(), c.isPurchase) << c.id;
        // Running the world on once more would reveal a second answer to the same request, which
        // could grant the package twice.
        w.settle();
        EXPECT_EQ(answers.size(), 1u) << "one answer only";
    }
}

TEST(InappHelperPurchase, ARefusedRequestKeepsThePendingPurchasesWhereAndCallback) {
    auto table = shop();
    // The first product is shop.coins. Its purchase stays open for the whole test, so each later
    // request meets a pending one.
    table->products[0].outcome = Outcome::NeverEnds;
    InappWorld w;
    w.writeCatalogue(kCatalogue);
    w.withStore(table);
    w.start();
    InappHelper& f = *w.front;
    int called = 0;
    ASSERT_TRUE(f.BuyPackage("coins", "first", [&](const PurchaseCallback&) { ++called; }));
    // Three refusals are tried, each for another reason: an id not in the catalogue, a request
    // within the pending window, and later one the store itself turns down. None may overwrite the
    // place or callback of the open purchase, whose answer would then reach the wrong caller.
    EXPECT_FALSE(f.BuyPackage("nothing", "second", nullptr));
    EXPECT_TRUE(w.world.log().contains("mysdk: IAP err nothing"));
    EXPECT_FALSE(f.BuyPackage("pass", "third", nullptr));
    EXPECT_TRUE(w.world.log().contains("mysdk: IAP err in pre processing"));
    EXPECT_EQ(f.buyWhere, "first");
    // The later requests passed a null callback, so a callback that is still set must be the first
    // one.
    ASSERT_TRUE(f._callback);

    // After the pending window a new request may start; the store still has the first one open.
    w.world.clock().advanceMillis(InappHelper::kPendingSeconds * 1000);
    // The front's own limit has run out, so this request gets as far as the store. The new place
    // and callback may therefore be kept only once the store has accepted it.
    EXPECT_FALSE(f.BuyPackage("pass", "fourth", nullptr));
    EXPECT_TRUE(w.world.log().contains("mysdk: IAP err the store refused pass"));
    EXPECT_EQ(f.buyWhere, "first");
    w.settle();
    EXPECT_EQ(called, 0);
}

TEST(InappHelperPurchase, WithoutAReadyStoreNothingStarts) {
    // Two states have to behave alike: no store attached at all, and a store that is present but
    // fails to initialize.
    for (bool withRuntime : {false, true}) {
        InappWorld w;
        w.writeCatalogue(kCatalogue);
        if (withRuntime) {
            auto table = shop();
            table->initializes = false;
            w.withStore(table);
        }
        w.start();
        EXPECT_FALSE(w.front->IsInitialized());
        EXPECT_FALSE(w.front->BuyPackage("coins", "shop", nullptr));
        EXPECT_EQ(w.front->buyWhere, "");
        EXPECT_TRUE(w.world.log().contains("mysdk: IAP err the store is not ready for coins"));
        // Restoring without a store must end in a log line and not wait for an answer that can't
        // come.
        w.front->RestorePurchases();
        EXPECT_TRUE(w.world.log().contains("mysdk: IAP RestorePurchases Click ..."));
        EXPECT_TRUE(w.world.log().contains("mysdk: IAP RestorePurchases FAIL. Not initialized."));
        EXPECT_EQ(w.front->getPrice("coins"), "$1");  // the catalogue's price
    }
}

// Both kinds of purchase leave a record that later rewards are counted from: a day number for the
// consumable and a status with three times for the subscription.
TEST(InappHelperPurchase, AConsumableWithAPeriodRecordsItsPurchaseDayAndASubscriptionItsBook) {
    InappWorld w;
    w.writeCatalogue(kCatalogue);
    w.withStore(shop());
    w.start();
    InappHelper& f = *w.front;
    // The time is read before the purchases, and the expected day and seconds are worked out from
    // it.
    const int64_t now = w.world.clock().utcMillis();
    const int32_t today = static_cast<int32_t>(now / kDayMillis);
    ASSERT_TRUE(f.BuyPackage("pass", "shop", nullptr));
    w.settle();
    EXPECT_EQ(f.GetPurchaseDate("pass"), today);
    EXPECT_EQ(w.prefs().getInt("iap_pass_daypur", 0), today);
    // An id without a purchase gives 0, the same value a used-up pass is reset to, so 0 always
    // reads as nothing bought.
    EXPECT_EQ(f.GetPurchaseDate("nothing"), 0);

    ASSERT_TRUE(f.BuyPackage("vip", "shop", nullptr));
    w.settle();
    const int64_t s = now / 1000;
    // Status 1 means that the first reward is still to be given; the purchase itself pays none.
    EXPECT_EQ(w.prefs().getInt("vip_status", 0), 1);
    EXPECT_EQ(w.prefs().getString("vip_date", ""),
              std::to_string(s) + "," + std::to_string(s + 30 * 86'400) + "," + std::to_string(s));
    EXPECT_TRUE(w.book->hasSub("vip"));
    EXPECT_FALSE(f.isExpireSub("vip"));
    EXPECT_TRUE(f.isExpireSub("nothing"));
    EXPECT_FALSE(f.BuySubscription("vip", "again", nullptr));  // active: not bought twice
}

TEST(InappHelperPurchase, RestoreReportsOwnedPackagesAndWritesSubscriptions) {
    auto table = shop();
    const int64_t bought = testing_support::TestWorld::kDefaultStartMillis - 2 * kDayMillis;
    // The store reports product ids, which have to be turned back into catalogue ids. shop.gone
    // has no package, so it is logged and skipped without stopping the restore, and only the vip
    // entry has an end of term.
    table->owned = {{"shop.noads", bought, 0}, {"shop.vip", bought, bought + 30 * kDayMillis}, {"shop.gone", bought, 0}};
    InappWorld w;
    w.writeCatalogue(kCatalogue);
    w.withStore(table);
    w.start();
    std::vector<std::string> restored;
    // The callback runs once for each restored package, in the store's order, not once for the
    // whole restore.
    w.front->RestorePurchases([&](const PurchaseCallback& r) { restored.push_back(r.skuid + "=" + std::to_string(r.status)); });
    w.settle();
    EXPECT_EQ(restored, (std::vector<std::string>{"noads=1", "vip=1"}));
    EXPECT_TRUE(w.world.log().contains("IAP RestorePurchases: shop.gone is not in the catalogue"));
    EXPECT_TRUE(w.world.log().contains("mysdk: IAP RestorePurchases done"));
    EXPECT_EQ(InappHelper::isPurchase(), 1);
    // The restored subscription had no record before, so it is written as a new one with its first
    // reward due.
    EXPECT_EQ(w.prefs().getInt("vip_status", 0), 1);
    EXPECT_TRUE(w.book->hasSub("vip"));
    EXPECT_FALSE(w.front->isExpireSub("vip"));

    // A second restore of the same purchase keeps the book's rewards.
    w.prefs().setInt("vip_countRcv", 4);
    // The count of 4 was planted as a marker. If the restore wrote the record anew, the count
    // would start over and rewards already given would be paid again.
    w.front->RestorePurchases();
    w.settle();
    EXPECT_EQ(w.prefs().getInt("vip_countRcv", 0), 4);

    // Also once its rewards are used up (the book set it to 0) while the store's term still runs: the
    // same purchase is not written as a fresh one, whose rewards would be paid a second time.
    w.prefs().setInt("vip_status", 0);
    // Bought two days before the start with a term of 30 days, the subscription has about 28 days
    // left at the store, so the restore does report it as owned.
    w.front->RestorePurchases();
    w.settle();
    // Status 0 here means used up, not unknown. The restore has to recognise the same purchase by
    // its record and leave both the status and the count alone.
    EXPECT_EQ(w.prefs().getInt("vip_status", -1), 0);
    EXPECT_EQ(w.prefs().getInt("vip_countRcv", 0), 4);
}

}  // namespace
