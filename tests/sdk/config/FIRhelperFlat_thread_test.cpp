// The product-catalogue download against a loopback server (its own threads; run under ThreadSanitizer
// too): downloaded once to "files/cf_ina_ga.txt" under the data folder through a temporary file and a
// rename, the stored link marked as done; a failed download keeps the old file and the link; addresses
// and links that are not to be used start no request. Waits step frames until a condition holds or a
// deadline on wall time passes: web requests move on real time.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Files.h"
#include "platform/engine/GameObject.h"
#include "sdk/config/FIRhelper.h"
#include "sdk/core/DownLoadUtil.h"
#include "sdk/core/PlayerPrefsBase.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestWorld.h"
#include "tests/support/VendorWorld.h"

namespace {

using mygame::sdk::FIRhelper;
using mygame::sdk::PlayerPrefsBase;
namespace fs = std::filesystem;

PlayerPrefsBase& prefs() { return PlayerPrefsBase::Instance(); }

class CatalogueDownloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.routes().Get("/sku.txt", [this](const httplib::Request&, httplib::Response& res) {
            ++requests;
            res.set_content("sku_a,sku_b", "text/plain");
        });
        server.routes().Get("/missing.txt", [this](const httplib::Request&, httplib::Response& res) {
            ++requests;
            res.status = 404;
        });
        ASSERT_TRUE(server.start());
        engine::GameObject::create("ImageLoader").addComponent<mygame::sdk::DownLoadUtil>();
        front = &engine::GameObject::create("FIRhelper").addComponent<FIRhelper>();
        world.step();
    }

    fs::path catalogue() const { return world.dataDir() / "files" / "cf_ina_ga.txt"; }

    // Steps frames until `done` holds; false when the deadline passed first.
    bool stepUntil(const std::function<bool()>& done, std::chrono::seconds deadline = std::chrono::seconds(10)) {
        const auto end = std::chrono::steady_clock::now() + deadline;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            world.step();
        }
        return true;
    }
    bool idle() const { return !mygame::sdk::DownLoadUtil::Instance()->isloading; }

    // Only the catalogue itself lies in its folder: no temporary file is left behind.
    std::vector<std::string> folderEntries() const {
        auto names = engine::Files::list(world.dataDir() / "files");
        return names ? *names : std::vector<std::string>{};
    }

    testing_support::TestWorld world;
    testing_support::VendorWorld vendors;
    testing_support::LoopbackServer server;
    std::atomic<int> requests{0};
    FIRhelper* front = nullptr;
};

TEST_F(CatalogueDownloadTest, TheCatalogueIsDownloadedOnceAndReplacedWhole) {
    ASSERT_TRUE(engine::Files::makeDirs(world.dataDir() / "files"));
    ASSERT_TRUE(engine::Files::writeText(catalogue(), "old catalogue"));
    const std::string url = server.url("/sku.txt");
    prefs().setString("mem_link_inapp", "100" + url);

    front->getListSkuApp();
    ASSERT_TRUE(stepUntil([&] { return prefs().getString("mem_link_inapp", "").starts_with("105"); }));
    EXPECT_EQ(prefs().getString("mem_link_inapp", ""), "105" + url);
    auto text = engine::Files::readText(catalogue());
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, "sku_a,sku_b");
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"cf_ina_ga.txt"});
    EXPECT_EQ(requests.load(), 1);

    // Marked as downloaded: no second request.
    front->getListSkuApp();
    world.stepFrames(5);
    EXPECT_TRUE(idle());
    EXPECT_EQ(requests.load(), 1);
}

TEST_F(CatalogueDownloadTest, AFailedDownloadKeepsTheOldFileAndTheLink) {
    ASSERT_TRUE(engine::Files::makeDirs(world.dataDir() / "files"));
    ASSERT_TRUE(engine::Files::writeText(catalogue(), "old catalogue"));
    const std::string link = "100" + server.url("/missing.txt");
    prefs().setString("mem_link_inapp", link);

    front->getListSkuApp();
    ASSERT_TRUE(stepUntil([&] { return requests.load() == 1 && idle(); }));
    EXPECT_EQ(prefs().getString("mem_link_inapp", ""), link);
    EXPECT_EQ(engine::Files::readText(catalogue()).value(), "old catalogue");
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"cf_ina_ga.txt"});
}

TEST_F(CatalogueDownloadTest, LinksThatAreNotToBeUsedStartNoRequest) {
    const struct {
        const char* name;
        std::string link;
        const char* logged;  // null: quiet
    } cases[] = {
        {"9 characters", "100http:/", nullptr},
        {"already downloaded", "105" + server.url("/sku.txt"), nullptr},
        {"http to another host", "100http://example.com/sku.txt", "getListSkuApp address refused"},
        {"not a web address", "100file:///etc/passwd", "getListSkuApp address refused"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        world.log().clear();
        prefs().setString("mem_link_inapp", c.link);
        front->getListSkuApp();
        world.stepFrames(5);
        EXPECT_TRUE(idle());
        EXPECT_EQ(requests.load(), 0);
        EXPECT_EQ(prefs().getString("mem_link_inapp", ""), c.link);
        EXPECT_FALSE(fs::exists(catalogue()));
        if (c.logged) {
            EXPECT_TRUE(world.log().contains(c.logged));
        }
    }
}

}  // namespace
