// The image loader's and the download utility's file rules, without a network: cache names of addresses,
// names given by callers, download targets that must lie in the data folder, and calls with no instance.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Files.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Png.h"
#include "sdk/core/DownLoadUtil.h"
#include "sdk/core/ImageLoader.h"
#include "tests/support/TestWorld.h"

namespace {

using mygame::sdk::DownLoadUtil;
using mygame::sdk::ImageLoader;

struct NameCase {
    std::string url;
    int typeData;
    std::string name;
};

TEST(FileCacheNames, CacheNameOfAnAddress) {
    // Base64 of the part before the extension, "/" written as "_", "+" and "=" kept.
    const std::vector<NameCase> cases = {
        {"http://a.b/c.png", 1, "aHR0cDovL2EuYi9j.png"},      // three letters after the last dot
        {"http://a.b/c.jpeg", 1, "aHR0cDovL2EuYi9j.jpeg"},    // four
        {"http://a.b/c.gz", 2, "aHR0cDovL2EuYi9j.gz"},        // two
        {"http://a.b/c.p", 1, "aHR0cDovL2EuYi9jLnA=.jpg"},    // one: the whole address, the type's default
        {"http://a.b/c.abcde", 1, "aHR0cDovL2EuYi9jLmFiY2Rl.jpg"},  // five
        {"abc", 2, "YWJj.dat"},                               // no dot: data
        {"abc", 0, "YWJj.txt"},                               // text
        {"abc", 7, "YWJj.dat"},                               // any other type: data
        {"", 1, ".jpg"},
        // What follows the last dot holds a separator or a query: not an extension.
        {"http://x.c/d", 1, "aHR0cDovL3guYy9k.jpg"},
        {"http://a.b/p.h?q", 1, "aHR0cDovL2EuYi9wLmg_cQ==.jpg"},
        {"a.b/..", 1, "YS5iLy4u.jpg"},
        {"http://a.b/c.p%2F", 1, "aHR0cDovL2EuYi9jLnAlMkY=.jpg"},
        // Bytes 0xfb 0xff encode as "+_8=": "+" and "=" stay, "/" becomes "_".
        {"\xfb\xff", 1, "+_8=.jpg"},
    };
    for (const auto& c : cases) EXPECT_EQ(ImageLoader::url2nameData(c.url, c.typeData), c.name) << c.url;
}

TEST(FileCacheNames, LongAddressesAreShortenedByHash) {
    const std::string base = "https://cdn.example.com/" + std::string(300, 'x');
    const std::string a = ImageLoader::url2nameData(base + "/a.png", 1);
    const std::string b = ImageLoader::url2nameData(base + "/b.png", 1);
    EXPECT_LE(a.size(), ImageLoader::kMaxCacheNameLength);
    EXPECT_NE(a, b);  // the same first characters, a different hash of the whole address
    EXPECT_EQ(a.substr(0, 64), b.substr(0, 64));
    EXPECT_EQ(a.size(), 64 + 1 + 16 + 4);
    EXPECT_EQ(a[64], '_');
    EXPECT_EQ(a.substr(a.size() - 4), ".png");
    EXPECT_EQ(a, ImageLoader::url2nameData(base + "/a.png", 1));  // stable
    // Every name, long or not, is one plain file name.
    for (const std::string& name : {a, ImageLoader::url2nameData(std::string(500, '/'), 0)}) {
        EXPECT_TRUE(ImageLoader::isSafeName(name)) << name;
        EXPECT_EQ(name.find('/'), std::string::npos);
    }
}

TEST(FileCacheNames, CallerNamesWithSeparatorsOrParentsAreRefused) {
    for (const std::string name : {"icon", "game_1.v2", "a-b"}) EXPECT_TRUE(ImageLoader::isSafeName(name)) << name;
    for (const std::string& name : std::vector<std::string>{"", "a/b", "..", "../x", "a..b", "a\\b", "/abs", std::string("a\0b", 3)})
        EXPECT_FALSE(ImageLoader::isSafeName(name)) << name;
}

TEST(FileCacheNames, SaveAndLoadSpriteStayInTheDataFolder) {
    testing_support::TestWorld world;
    engine::Texture2D texture{2, 1, {255, 0, 0, 255, 0, 255, 0, 255}};
    ImageLoader::SaveTexture(&texture, "icon");
    ASSERT_TRUE(engine::Files::exists(world.dataDir() / "icon.png"));
    engine::SpritePtr sprite;
    ImageLoader::LoadSprite("icon", 2, 1, [&](engine::SpritePtr s) { sprite = s; });
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->width, 2);
    EXPECT_EQ(sprite->pivot.x, 0.0f);
    EXPECT_EQ(sprite->pivot.y, 0.0f);

    ImageLoader::SaveTexture(&texture, "../escape");
    EXPECT_FALSE(engine::Files::exists(world.dataDir().parent_path() / "escape.png"));
    EXPECT_TRUE(world.log().contains("mysdk: ImageLoader-SaveTexture err=refused name ../escape"));
    bool called = false;
    ImageLoader::LoadSprite("../data/icon", 2, 1, [&](engine::SpritePtr) { called = true; });
    EXPECT_FALSE(called);
}

TEST(FileCacheNames, DownloadTargetsMustLieInTheDataFolder) {
    testing_support::TestWorld world;
    const std::string data = world.dataDir().string();
    EXPECT_TRUE(DownLoadUtil::isUnderDataFolder(data + "/file.txt"));
    EXPECT_TRUE(DownLoadUtil::isUnderDataFolder(data + "/caches/x.dat"));
    EXPECT_TRUE(DownLoadUtil::isUnderDataFolder(data + "/./a"));
    for (const std::string& path : {data, data + "/", data + "/.", data + "/../x", data + "/a/../../x",
                                   data + "x/file", std::string("/etc/passwd"), std::string("relative/file"),
                                   world.dataDir().parent_path().string() + "/other"})
        EXPECT_FALSE(DownLoadUtil::isUnderDataFolder(path)) << path;

    engine::GameObject::create("DownLoadUtil").addComponent<DownLoadUtil>();
    std::optional<int> result;
    // Refused before any request: an address nobody serves would otherwise fail much later.
    DownLoadUtil::downloadText("http://127.0.0.1:9/x", "/tmp/outside.txt", [&](int r) { result = r; });
    EXPECT_EQ(result, -1);
    EXPECT_FALSE(DownLoadUtil::Instance()->isloading);
}

TEST(FileCacheNames, ProfileIdsArePercentEncodedAndCutShortInTheLog) {
    EXPECT_EQ(ImageLoader::fbPictureUrl("1234567", 50, 60), "https://graph.facebook.com/1234567/picture?width=50&height=60");
    EXPECT_EQ(ImageLoader::fbPictureUrl("../me?x=1&y#/", 1, 1),
              "https://graph.facebook.com/%2E%2E%2Fme%3Fx%3D1%26y%23%2F/picture?width=1&height=1");
    EXPECT_EQ(ImageLoader::fbPictureUrl("a b\xc3\xa9", 1, 1), "https://graph.facebook.com/a%20b%C3%A9/picture?width=1&height=1");

    testing_support::TestWorld world;
    const std::string host = ImageLoader::graphHost;
    ImageLoader::graphHost = "127.0.0.1:9";
    engine::GameObject::create("ImageLoader").addComponent<ImageLoader>();
    ImageLoader::loadImageFB("1234567890", nullptr, 8, 8);
    ImageLoader::graphHost = host;
    EXPECT_TRUE(world.log().contains("mysdk: ImageLoader loadImageFB: fbId=1234"));
    EXPECT_TRUE(world.log().contains("url=https://127.0.0.1:9/1234/picture?width=8&height=8"));
    EXPECT_TRUE(world.log().containing("567890").empty());
}

TEST(FileCacheNames, WithoutAnInstanceCallsAreLoggedAndDropped) {
    testing_support::TestWorld world;
    bool called = false;
    ImageLoader::loadImageTexture("http://127.0.0.1:9/a.png", 1, 1, [&](auto) { called = true; });
    ImageLoader::LoadSprite("http://127.0.0.1:9/a.png", "a", 1, 1, [&](auto) { called = true; });
    DownLoadUtil::downloadData("http://127.0.0.1:9/a.bin", "", [&](int) { called = true; });
    world.stepFrames(3);
    EXPECT_FALSE(called);
    EXPECT_TRUE(world.log().contains("no ImageLoader, dropped url=http://127.0.0.1:9/a.png"));
    EXPECT_TRUE(world.log().contains("no DownLoadUtil, dropped url=http://127.0.0.1:9/a.bin"));
}

}  // namespace
