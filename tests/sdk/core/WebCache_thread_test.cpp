// The image loader and the download utility against a loopback server (its own threads; run under
// ThreadSanitizer too): one request at a time with the others waiting in arrival order (also requests
// made inside a callback), cache hits that make no request, cached files that do not decode, failed
// downloads that call back with none or -1 and write nothing, and write failures. Waits step frames until
// a condition holds or a deadline on wall time passes: the web requests move on real time.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Files.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Png.h"
#include "sdk/core/DownLoadUtil.h"
#include "sdk/core/ImageLoader.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestWorld.h"

namespace {

using namespace std::chrono_literals;
using mygame::sdk::DownLoadUtil;
using mygame::sdk::ImageLoader;
using testing_support::Gate;
using testing_support::LoopbackServer;
using TexturePtr = std::shared_ptr<const engine::Texture2D>;
namespace fs = std::filesystem;

// Encodes a uniform image of four bytes per pixel. The tests tell images apart by width alone, so
// the pixel values do not matter.
std::string pngOf(int width, int height) {
    engine::Texture2D texture{width, height, std::vector<uint8_t>(size_t(width * height * 4), 200)};
    auto bytes = engine::Png::encode(texture);
    return std::string(bytes.value().begin(), bytes.value().end());
}

// Runs both loaders in a test world against a local server. Route handlers run on the server's
// threads, while the loaders and their callbacks move on when the test steps frames. The two sides
// share only the gates and the mutex-guarded list of paths. A test typically queues requests,
// waits for `arrived`, looks at the queue while the first request is held, then opens `release`
// and steps until all results are in.
class WebCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The routes are set up before the server starts, so no request can meet a half-filled
        // table.
        httplib::Server& r = server.routes();
        // "/img/<w>.png": a w x 1 PNG. "/held/<w>.png" waits for `release` first.
        r.Get(R"(/img/(\d+)\.png)", [this](const httplib::Request& req, httplib::Response& res) {
            record(req.path);
            res.set_content(pngOf(std::stoi(req.matches[1]), 1), "image/png");
        });
        r.Get(R"(/held/(\d+)\.png)", [this](const httplib::Request& req, httplib::Response& res) {
            record(req.path);
            // Opened before the wait, so the test knows that the request has reached the server
            // while its answer is still held back.
            arrived.open();
            release.wait();
            res.set_content(pngOf(std::stoi(req.matches[1]), 1), "image/png");
        });
        // The body repeats the name from the path, so a file's content shows which request wrote
        // it: "/text/b" gives "text b".
        r.Get(R"(/text/(\w+))", [this](const httplib::Request& req, httplib::Response& res) {
            record(req.path);
            res.set_content("text " + std::string(req.matches[1]), "text/plain");
        });
        r.Get("/held-text", [this](const httplib::Request& req, httplib::Response& res) {
            record(req.path);
            arrived.open();
            release.wait();
            res.set_content("held", "text/plain");
        });
        // Status and content type look right and only the body is wrong, so the failure comes from
        // decoding, not from the transfer.
        r.Get("/notimage.png", [this](const httplib::Request& req, httplib::Response& res) {
            record(req.path);
            res.set_content("not an image", "image/png");
        });
        ASSERT_TRUE(server.start());
        // Both loaders sit on one object, so deactivating that object stops both together.
        auto& object = engine::GameObject::create("Loaders");
        loader = &object.addComponent<ImageLoader>();
        util = &object.addComponent<DownLoadUtil>();
    }

    void TearDown() override {
        // Comes before the stop: if an assertion ended the test early, a handler could still be
        // waiting on this gate and would keep its server thread busy.
        release.open();
        server.stop();
    }

    void record(const std::string& path) {
        std::lock_guard<std::mutex> lock(mutex);
        seen.push_back(path);
    }
    // Returns a copy made under the lock, so the caller can compare it while handlers go on adding
    // paths.
    std::vector<std::string> seenPaths() {
        std::lock_guard<std::mutex> lock(mutex);
        return seen;
    }

    // Tests the condition before the first step, so one that already holds costs no frame. Returns
    // false once the deadline has passed, which callers turn into a failed check instead of an
    // endless loop. The deadline uses the steady clock, not the test world's clock.
    bool stepUntil(const std::function<bool()>& done, std::chrono::milliseconds deadline = 20s) {
        const auto end = std::chrono::steady_clock::now() + deadline;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            world.step();
            std::this_thread::yield();
        }
        return true;
    }

    // Rebuilds the path a loader uses for a URL in the cache. The type is part of the name: the
    // tests use 0 for downloadText, 1 for images and 2 for downloadData.
    fs::path cacheFile(const std::string& url, int typeData) {
        return fs::path(DownLoadUtil::pathCache()) / ImageLoader::url2nameData(url, typeData);
    }

    testing_support::TestWorld world;
    LoopbackServer server;
    // `arrived` is opened by a held route to signal the test; `release` is opened by the test to
    // let held routes answer.
    Gate arrived, release;
    std::mutex mutex;
    // Request paths in the order the handlers ran; touch it only with `mutex` held.
    std::vector<std::string> seen;
    ImageLoader* loader = nullptr;
    DownLoadUtil* util = nullptr;
};

TEST_F(WebCacheTest, ImagesLoadOneAtATimeInArrivalOrderAndAreCached) {
    std::vector<int> widths;  // the callbacks' textures, in the order they ran
    // Records -1 for a null texture, so a failed image would show up in the order instead of
    // crashing the callback.
    const auto note = [&](TexturePtr t) { widths.push_back(t ? t->width : -1); };
    ImageLoader::loadImageTexture(server.url("/held/1.png"), 0, 0, [&](TexturePtr t) {
        note(t);
        // Made inside a callback: it waits behind the two already waiting.
        ImageLoader::loadImageTexture(server.url("/img/4.png"), 0, 0, note);
    });
    ImageLoader::loadImageTexture(server.url("/img/2.png"), 0, 0, note);
    ImageLoader::loadImageTexture(server.url("/img/3.png"), 0, 0, note);
    ASSERT_TRUE(stepUntil([&] { return arrived.isOpen(); }));
    EXPECT_TRUE(loader->isloading);
    // The list holds only waiting requests. Three were made and one is running, which leaves two.
    ASSERT_EQ(loader->listLoad.size(), 2u);
    EXPECT_EQ(loader->listLoad.front().url, server.url("/img/2.png"));
    EXPECT_TRUE(world.log().contains("mysdk: ImageLoader: pending"));
    EXPECT_EQ(seenPaths().size(), 1u);  // the others have not been sent

    release.open();
    // The last callback may run before the loader has finished with its request, so the wait
    // covers the loading flag as well as the four results.
    ASSERT_TRUE(stepUntil([&] { return widths.size() == 4 && !loader->isloading; }));
    // Image 4 was requested while 2 and 3 were still waiting, so it has to come last.
    EXPECT_EQ(widths, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(seenPaths(), (std::vector<std::string>{"/held/1.png", "/img/2.png", "/img/3.png", "/img/4.png"}));
    ASSERT_TRUE(engine::Files::exists(cacheFile(server.url("/img/2.png"), 1)));

    // A cached image makes no request and comes back decoded from the file, never inside the call.
    TexturePtr cached;
    ImageLoader::loadImageTexture(server.url("/img/2.png"), 0, 0, [&](TexturePtr t) { cached = t; });
    // Still empty right after the call: the texture arrives in a later frame even on a cache hit,
    // so callers cannot rely on it at once.
    EXPECT_FALSE(cached);
    ASSERT_TRUE(stepUntil([&] { return cached != nullptr; }));
    EXPECT_EQ(cached->width, 2);
    // Without a callback a cached image is not read, and the next waiting request starts.
    ImageLoader::loadImageTexture(server.url("/img/3.png"), 0, 0, nullptr);
    ImageLoader::loadImageTexture(server.url("/img/4.png"), 0, 0, [&](TexturePtr t) { cached = t; });
    // `cached` still holds the image of width 2 from above, so waiting for non-null would pass too
    // early; width 4 proves that the new callback ran.
    ASSERT_TRUE(stepUntil([&] { return cached->width == 4 && !loader->isloading; }));
    EXPECT_EQ(seenPaths().size(), 4u);
}

TEST_F(WebCacheTest, AnInactiveLoaderHoldsRequestsUntilItIsActiveAgain) {
    std::vector<int> results;
    ImageLoader::loadImageTexture(server.url("/held/7.png"), 0, 0, [&](TexturePtr t) { results.push_back(t ? t->width : -1); });
    DownLoadUtil::downloadText(server.url("/text/a"), "", [&](int r) { results.push_back(r); });
    // The text download is not held, so the single result is its 1, while the image request is
    // still stuck on the server.
    ASSERT_TRUE(stepUntil([&] { return arrived.isOpen() && results.size() == 1; }));
    // Deactivated while loading: the running image request ends without a callback; new ones wait.
    loader->gameObject().setActive(false);
    // Deactivation must clear the flag. Left set, it would make later requests wait behind one
    // that no longer runs.
    EXPECT_FALSE(loader->isloading);
    release.open();
    ImageLoader::loadImageTexture(server.url("/img/8.png"), 0, 0, [&](TexturePtr t) { results.push_back(t ? t->width : -1); });
    // Multiplied by ten so that a success here records 10 and cannot be mistaken for the 1 of the
    // first download.
    DownLoadUtil::downloadText(server.url("/text/b"), "", [&](int r) { results.push_back(r * 10); });
    // Frames pass while the object is inactive, and both new requests must still be waiting
    // afterwards.
    world.stepFrames(5);
    EXPECT_EQ(loader->listLoad.size(), 1u);
    EXPECT_EQ(util->listLoad.size(), 1u);

    loader->gameObject().setActive(true);
    EXPECT_TRUE(stepUntil([&] { return results.size() == 3 && !loader->isloading && !util->isloading; }))
        << results.size() << " results, loading " << loader->isloading << util->isloading << ", waiting "
        << loader->listLoad.size() << util->listLoad.size();
    // The two loaders have separate queues and may finish in either order, so only the set of
    // results is compared. Width 7 must be missing, because its request was dropped.
    std::sort(results.begin(), results.end());
    EXPECT_EQ(results, (std::vector<int>{1, 8, 10}));
}

TEST_F(WebCacheTest, ACachedFileThatDoesNotDecodeIsDeletedAndFetchedAgain) {
    const std::string url = server.url("/img/5.png");
    // The cache folder has to be there before a broken file can be planted in it.
    ASSERT_TRUE(DownLoadUtil::checkDirecCache());
    ASSERT_TRUE(engine::Files::writeText(cacheFile(url, 1), "garbage"));
    // The optional separates "not called yet" from "called with a null texture", which is the
    // result expected here.
    std::optional<TexturePtr> first;
    ImageLoader::loadImageTexture(url, 0, 0, [&](TexturePtr t) { first = t; });
    ASSERT_TRUE(stepUntil([&] { return first.has_value() && !loader->isloading; }));
    EXPECT_EQ(*first, nullptr);
    EXPECT_FALSE(engine::Files::exists(cacheFile(url, 1)));
    // The broken file is answered with null and no request. Only the next call for the same URL,
    // below, goes to the server.
    EXPECT_TRUE(seenPaths().empty());

    TexturePtr second;
    ImageLoader::loadImageTexture(url, 0, 0, [&](TexturePtr t) { second = t; });
    ASSERT_TRUE(stepUntil([&] { return second && !loader->isloading; }));
    EXPECT_EQ(second->width, 5);
    EXPECT_EQ(seenPaths(), std::vector<std::string>{"/img/5.png"});
}

TEST_F(WebCacheTest, AFailedImageCallsNothingBackWritesNothingAndTheQueueGoesOn) {
    std::vector<std::string> called;
    // Four ways to fail: a 404, a body that does not decode, a port where nothing listens, and an
    // image one pixel wider than kMaxImageSide.
    const std::string missing = server.url("/missing.png");
    const std::string notImage = server.url("/notimage.png");
    const std::string unreachable = "http://127.0.0.1:" + std::to_string(LoopbackServer::unusedPort()) + "/a.png";
    const std::string tooWide = server.url("/img/" + std::to_string(ImageLoader::kMaxImageSide + 1) + ".png");
    // The URL is captured by value because the callbacks could run long after the loop variable
    // and its list are gone.
    for (const std::string& url : {missing, notImage, unreachable, tooWide})
        ImageLoader::loadImageTexture(url, 0, 0, [&, url](TexturePtr) { called.push_back(url); });
    TexturePtr last;
    ImageLoader::loadImageTexture(server.url("/img/6.png"), 0, 0, [&](TexturePtr t) { last = t; });
    // Requests run in order, so once the last image has arrived the four before it have been dealt
    // with, and an empty `called` is a real result rather than an early look.
    ASSERT_TRUE(stepUntil([&] { return last && !loader->isloading; }));
    // A failed image download is silent, unlike a broken cached file, which calls back with null,
    // and unlike DownLoadUtil, which calls back with -1.
    EXPECT_TRUE(called.empty());
    for (const std::string& url : {missing, notImage, unreachable, tooWide})
        EXPECT_FALSE(engine::Files::exists(cacheFile(url, 1))) << url;
    EXPECT_TRUE(world.log().contains("mysdk: imageLoader coDownloadImage imageUrl err=HTTP 404"));
    EXPECT_TRUE(world.log().contains("mysdk: imageLoader coDownloadImage err"));
}

TEST_F(WebCacheTest, DownloadsRunOneAtATimeInArrivalOrder) {
    std::vector<std::string> order;
    // An empty target means the cache folder; the callback receives 1 on success.
    DownLoadUtil::downloadText(server.url("/held-text"), "", [&](int r) {
        order.push_back("held " + std::to_string(r));
        // Made inside a callback: it waits behind the one already waiting.
        DownLoadUtil::downloadData(server.url("/text/c"), "", [&](int r2) { order.push_back("c " + std::to_string(r2)); });
    });
    DownLoadUtil::downloadText(server.url("/text/b"), "", [&](int r) { order.push_back("b " + std::to_string(r)); });
    ASSERT_TRUE(stepUntil([&] { return arrived.isOpen(); }));
    EXPECT_EQ(util->listLoad.size(), 1u);
    EXPECT_TRUE(world.log().contains("mysdk: DownLoadUtil-doDownloadData: pending"));
    EXPECT_EQ(seenPaths().size(), 1u);

    release.open();
    ASSERT_TRUE(stepUntil([&] { return order.size() == 3 && !util->isloading; }));
    // "c" was requested while "b" was waiting, so it finishes after it.
    EXPECT_EQ(order, (std::vector<std::string>{"held 1", "b 1", "c 1"}));
    EXPECT_EQ(engine::Files::readText(cacheFile(server.url("/text/b"), 0)).value(), "text b");
    EXPECT_EQ(engine::Files::readText(cacheFile(server.url("/text/c"), 2)).value(), "text c");

    // In the cache: 1 at once, no request.
    std::optional<int> hit;
    DownLoadUtil::downloadText(server.url("/text/b"), "", [&](int r) { hit = r; });
    // Checked without stepping a frame: a cached download calls back inside the call, whereas the
    // image loader needs a later frame.
    EXPECT_EQ(hit, 1);
    EXPECT_FALSE(util->isloading);
    EXPECT_EQ(seenPaths().size(), 3u);

    // A target given by the caller is always fetched, replacing what is there.
    const fs::path own = world.dataDir() / "own.txt";
    ASSERT_TRUE(engine::Files::writeText(own, "old"));
    std::optional<int> replaced;
    // With a target of its own the cached-file shortcut does not apply, so the old content must
    // give way to the server's.
    DownLoadUtil::downloadText(server.url("/text/new"), own.string(), [&](int r) { replaced = r; });
    ASSERT_TRUE(stepUntil([&] { return replaced.has_value(); }));
    EXPECT_EQ(replaced, 1);
    EXPECT_EQ(engine::Files::readText(own).value(), "text new");
}

TEST_F(WebCacheTest, FailedDownloadsCallBackMinusOneAndWriteNothing) {
    const fs::path own = world.dataDir() / "kept.txt";
    // This content must survive the failed download that targets the same file.
    ASSERT_TRUE(engine::Files::writeText(own, "kept"));
    std::vector<int> results;
    const auto note = [&](int r) { results.push_back(r); };
    DownLoadUtil::downloadData(server.url("/missing"), "", note);
    DownLoadUtil::downloadText(server.url("/missing"), own.string(), note);
    DownLoadUtil::downloadData("http://127.0.0.1:" + std::to_string(LoopbackServer::unusedPort()) + "/x", "", note);
    // Outside the data folder: refused at once, nothing sent.
    DownLoadUtil::downloadData(server.url("/text/x"), (world.dataDir().parent_path() / "escape").string(), note);
    // The first three requests need frames to finish, so the single -1 present before any step
    // belongs to the refused target, though it was requested last.
    EXPECT_EQ(results, std::vector<int>{-1});
    ASSERT_TRUE(stepUntil([&] { return results.size() == 4 && !util->isloading; }));
    EXPECT_EQ(results, (std::vector<int>{-1, -1, -1, -1}));
    EXPECT_FALSE(engine::Files::exists(cacheFile(server.url("/missing"), 2)));
    // The old file is untouched, so a failed download must not empty or remove its target
    // beforehand.
    EXPECT_EQ(engine::Files::readText(own).value(), "kept");
    EXPECT_FALSE(engine::Files::exists(world.dataDir().parent_path() / "escape"));
    EXPECT_TRUE(world.log().contains("mysdk: DownLoadUtil err=HTTP 404"));
    // No temporary file is left behind either.
    const fs::path caches = world.dataDir() / "caches";
    // The folder may not exist at all, which is fine too; if it does, it has to be empty.
    if (engine::Files::exists(caches)) {
        EXPECT_TRUE(engine::Files::list(caches).value().empty());
    }
    // The caller's own target lies directly in the data folder, so that folder is searched for
    // leftover temporary names as well.
    auto names = engine::Files::list(world.dataDir());
    ASSERT_TRUE(names.ok());
    for (const std::string& name : names.value()) EXPECT_EQ(name.find(".tmp-"), std::string::npos) << name;
}

TEST_F(WebCacheTest, ACacheFolderThatCannotBeMadeIsAWriteFailure) {
    // A plain file where the cache folder should be.
    ASSERT_TRUE(engine::Files::writeText(world.dataDir() / "caches", "in the way"));
    std::vector<int> results;
    DownLoadUtil::downloadText(server.url("/text/a"), "", [&](int r) { results.push_back(r); });
    // This target lies outside the blocked folder, yet the download is expected to fail as well.
    DownLoadUtil::downloadText(server.url("/text/b"), (world.dataDir() / "b.txt").string(),
                               [&](int r) { results.push_back(r); });
    ASSERT_TRUE(stepUntil([&] { return results.size() == 2 && !util->isloading; }));
    EXPECT_EQ(results, (std::vector<int>{-1, -1}));
    EXPECT_TRUE(world.log().contains("mysdk: DownLoadUtil err write file err=0"));
    // The two downloads together write four lines with this prefix, so a change in how failures
    // are logged shows up here.
    EXPECT_EQ(world.log().containing("mysdk: DownLoadUtil err write file err=").size(), 4u);
    EXPECT_FALSE(engine::Files::exists(world.dataDir() / "b.txt"));
    // Both requests did reach the server, so the -1 results come from storing the answers and not
    // from fetching them.
    EXPECT_EQ(seenPaths().size(), 2u);
}

}  // namespace
