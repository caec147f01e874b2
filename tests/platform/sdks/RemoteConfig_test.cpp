/*
 * Exercises the remote config service frame by frame: a test says what the server would answer,
 * starts a fetch, steps the world until its task ends, and then activates. Fetched values stay
 * invisible to getValue() until an activation has taken effect in a later frame, so the order
 * serve, fetch, activate, step runs through most cases. Around it are tested failures, the cache,
 * held and canceled fetches, the conversion of values to numbers, and values read from files.
 */
#include "platform/sdks/remoteconfig/RemoteConfig.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Files.h"
#include "tests/support/TestWorld.h"

namespace {

using vendor::Done;
using vendor::Task;
using vendor::remoteconfig::ConfigValue;
using vendor::remoteconfig::LastFetchStatus;
using vendor::remoteconfig::RemoteConfig;
using vendor::remoteconfig::ValueError;
using vendor::remoteconfig::ValueSource;

// Members are built in this order: the world first, then the service, then its installation as the
// default instance. They are destroyed in reverse, so the world outlasts the service.
class RemoteConfigTest : public ::testing::Test {
protected:
    testing_support::TestWorld world;
    std::shared_ptr<RemoteConfig> remote = std::make_shared<RemoteConfig>();
    RemoteConfig::Installation installed = RemoteConfig::install(remote);

    // Fetches, then answers the status the fetch left once it has completed.
    std::optional<LastFetchStatus> fetch(int64_t cacheExpiry = 0) {
        // Stays empty unless the continuation sees a completed task within the three frames, so a
        // fetch that hangs or is canceled does not compare equal to a status. The callback writes
        // to this local, so it has to run before the function returns.
        std::optional<LastFetchStatus> seen;
        remote->fetchAsync(cacheExpiry).continueWithOnMainThread([&](const Task<Done>& t) {
            if (t.isCompleted()) seen = remote->info().lastFetchStatus;
        });
        world.stepFrames(3);
        return seen;
    }
    // Drops the returned task and steps two frames, by which time the activated values can be
    // read.
    void activate() {
        remote->activateAsync();
        world.stepFrames(2);
    }
};

TEST_F(RemoteConfigTest, AServiceGivenNothingFailsItsFetches) {
    // Pending is also the status before the first fetch, not just during one.
    EXPECT_EQ(remote->info().lastFetchStatus, LastFetchStatus::Pending);
    EXPECT_EQ(fetch(), LastFetchStatus::Failure);
    activate();
    EXPECT_TRUE(remote->keys().empty());
    EXPECT_EQ(RemoteConfig::defaultInstance(), remote);
    installed.uninstall();
    EXPECT_EQ(RemoteConfig::defaultInstance(), nullptr);
}

TEST_F(RemoteConfigTest, FetchedValuesTakeEffectWhenActivatedInALaterFrame) {
    remote->serve({{"a", "1"}, {"b", "text"}});
    auto task = remote->fetchAsync(0);
    world.step();
    EXPECT_TRUE(task.isCompleted());
    EXPECT_EQ(remote->info().lastFetchStatus, LastFetchStatus::Success);
    EXPECT_EQ(remote->info().fetchTimeMillis, world.clock().utcMillis());
    // An inactive key gives an empty text instead of an error.
    EXPECT_EQ(remote->getValue("a").stringValue(), "");  // fetched, not yet active

    std::optional<bool> changed;
    remote->activateAsync().continueWithOnMainThread([&](const Task<bool>& t) { changed = t.result(); });
    // Checked before any frame is stepped: asking for an activation must not change values in the
    // middle of the current frame.
    EXPECT_EQ(remote->getValue("a").stringValue(), "");
    world.stepFrames(2);
    EXPECT_EQ(changed, true);
    EXPECT_EQ(remote->getValue("a").stringValue(), "1");
    EXPECT_EQ(remote->getValue("a").source(), ValueSource::RemoteValue);
    EXPECT_EQ(remote->getValue("missing").source(), ValueSource::StaticValue);
    EXPECT_EQ(remote->keys(), (std::vector<std::string>{"a", "b"}));

    // Cleared so that the true left by the first activation cannot be mistaken for the second
    // answer.
    changed.reset();
    remote->activateAsync().continueWithOnMainThread([&](const Task<bool>& t) { changed = t.result(); });
    world.stepFrames(2);
    EXPECT_EQ(changed, false);  // nothing new fetched
    // Activations that change nothing are counted too.
    EXPECT_EQ(remote->activations(), 2);
}

TEST_F(RemoteConfigTest, FailedFetchKeepsWhatWasFetchedAndActive) {
    remote->serve({{"a", "1"}});
    EXPECT_EQ(fetch(), LastFetchStatus::Success);
    activate();
    remote->serveFailure();
    EXPECT_EQ(fetch(), LastFetchStatus::Failure);
    activate();
    EXPECT_EQ(remote->getValue("a").stringValue(), "1");
    // One entry for each fetch, holding the cache expiry it was asked with; the failed fetch is
    // recorded as well.
    EXPECT_EQ(remote->fetchRequests(), (std::vector<int64_t>{0, 0}));
}

TEST_F(RemoteConfigTest, CacheExpiryAnswersFromTheLastFetchWhileItIsYounger) {
    remote->serve({{"a", "1"}});
    EXPECT_EQ(fetch(60), LastFetchStatus::Success);
    remote->serveFailure();  // the server is gone, the cache answers
    world.advance(59.0);
    EXPECT_EQ(fetch(60), LastFetchStatus::Success);
    // The cached answer at about 59 s must not renew the age of the values. The real fetch is now
    // at least 60 s old, no longer younger than the expiry, so the server is asked and fails. Had
    // the age been renewed, this fetch would succeed.
    world.advance(1.0);
    EXPECT_EQ(fetch(60), LastFetchStatus::Failure);
}

TEST_F(RemoteConfigTest, HeldFetchesStayPendingUntilReleasedOrCanceled) {
    remote->serve({{"a", "1"}});
    remote->holdFetches();
    auto first = remote->fetchAsync(0);
    world.stepFrames(5);
    EXPECT_TRUE(first.isPending());
    EXPECT_EQ(remote->info().lastFetchStatus, LastFetchStatus::Pending);
    remote->cancelPendingFetches();
    // Canceling takes effect at once, without a frame, and leaves the last status alone because no
    // fetch has ended.
    EXPECT_TRUE(first.isCanceled());
    EXPECT_EQ(remote->info().lastFetchStatus, LastFetchStatus::Pending);

    auto second = remote->fetchAsync(0);
    // Releasing only lets the fetch go on; it completes in the next frame.
    remote->releaseFetches();
    EXPECT_TRUE(second.isPending());
    world.step();
    EXPECT_TRUE(second.isCompleted());
    EXPECT_EQ(remote->info().lastFetchStatus, LastFetchStatus::Success);
}

TEST_F(RemoteConfigTest, FetchOfAServiceThatWentAwayEndsCanceled) {
    remote->serve({});
    auto task = remote->fetchAsync(0);
    // The fetch is still pending when the installation ends and the fixture drops its pointer, so
    // its task has to finish without a service to answer it. Canceled tells this apart from a
    // failed fetch.
    installed.uninstall();
    remote.reset();
    world.step();
    EXPECT_TRUE(task.isCanceled());
}

TEST(RemoteConfigValueTest, NumberViewsConvertTheTextOrFail) {
    struct Case {
        const char* text;
        std::optional<int64_t> asLong;  // none: fails
        std::optional<double> asDouble;
    };
    // The integer view takes any text whose value is a whole number, so "3.0" gives 3 and "1e3"
    // gives 1000, while "2.5" works only as a double. Empty text counts as 0. Leading blanks,
    // trailing letters, "inf" and "1e400", which is too large for a double, fail in both views.
    // The largest int64_t must come back exactly, which a detour through double would spoil by
    // rounding it up to 2^63.
    const Case cases[] = {
        {"", 0, 0.0},
        {"42", 42, 42.0},
        {"-7", -7, -7.0},
        {"9223372036854775807", std::numeric_limits<int64_t>::max(), 9223372036854775807.0},
        {"3.0", 3, 3.0},
        {"1e3", 1000, 1000.0},
        {"2.5", std::nullopt, 2.5},
        {"abc", std::nullopt, std::nullopt},
        {"12abc", std::nullopt, std::nullopt},
        {" 5", std::nullopt, std::nullopt},
        {"true", std::nullopt, std::nullopt},
        {"inf", std::nullopt, std::nullopt},
        {"1e400", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const ConfigValue value(c.text, ValueSource::RemoteValue);
        EXPECT_EQ(value.stringValue(), c.text);
        if (c.asLong) EXPECT_EQ(value.longValue(), *c.asLong);
        else EXPECT_THROW(value.longValue(), ValueError);
        if (c.asDouble) EXPECT_DOUBLE_EQ(value.doubleValue(), *c.asDouble);
        else EXPECT_THROW(value.doubleValue(), ValueError);
    }
}

TEST_F(RemoteConfigTest, ServesValuesFromAFileOrAFolderOfValues) {
    // String members are served without their quotes, objects and numbers as their JSON text, and
    // null as an empty text.
    const auto file = world.dataDir() / "remote.json";
    ASSERT_TRUE(engine::Files::writeText(
        file, R"({"flat":"5","obj":{"default":{"a":1}},"num":2.5,"none":null})"));
    ASSERT_TRUE(remote->serveFromPath(file));
    EXPECT_EQ(fetch(), LastFetchStatus::Success);
    activate();
    EXPECT_EQ(remote->getValue("flat").stringValue(), "5");
    EXPECT_EQ(remote->getValue("obj").stringValue(), R"({"default":{"a":1}})");
    EXPECT_EQ(remote->getValue("num").stringValue(), "2.5");
    EXPECT_EQ(remote->getValue("none").stringValue(), "");

    const auto folder = world.dataDir() / "values";
    ASSERT_TRUE(engine::Files::makeDirs(folder));
    // The key is the file name without ".json", and the final newline is not part of the value.
    // README.md beside it is passed over.
    ASSERT_TRUE(engine::Files::writeText(folder / "ads_full_android.json", "{\"default\":{}}\n"));
    ASSERT_TRUE(engine::Files::writeText(folder / "README.md", "not a value"));
    ASSERT_TRUE(remote->serveFromPath(folder));
    EXPECT_EQ(fetch(), LastFetchStatus::Success);
    activate();
    // The folder's values replace the earlier set instead of joining it: "flat" and the others are
    // gone.
    EXPECT_EQ(remote->keys(), (std::vector<std::string>{"ads_full_android"}));
    EXPECT_EQ(remote->getValue("ads_full_android").stringValue(), "{\"default\":{}}");
}

TEST_F(RemoteConfigTest, UnreadableValuesChangeNothing) {
    remote->serve({{"kept", "1"}});
    const auto file = world.dataDir() / "broken.json";
    // The JSON breaks off after the colon, so it cannot be parsed.
    ASSERT_TRUE(engine::Files::writeText(file, R"({"a":)"));
    const auto status = remote->serveFromPath(file);
    EXPECT_FALSE(status);
    EXPECT_NE(status.error().find("broken.json"), std::string::npos);
    EXPECT_FALSE(remote->serveFromPath(world.dataDir() / "missing.json"));
    // Neither a device nor a pipe is read (either could be read for ever).
    const auto fifo = world.dataDir() / "pipe.json";
    // The pipe has no writer, so even a plain blocking open for reading would hang; its type has
    // to be found out before it is opened.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::filesystem::path& endless : {std::filesystem::path("/dev/zero"), fifo}) {
        const auto refused = remote->serveFromPath(endless);
        EXPECT_FALSE(refused);
        EXPECT_NE(refused.error().find(endless.string() + "': it is not a regular file"), std::string::npos)
            << refused.error();
    }
    // After all the refusals the fetch still answers with what serve() was given at the start.
    EXPECT_EQ(fetch(), LastFetchStatus::Success);
    activate();
    EXPECT_EQ(remote->getValue("kept").stringValue(), "1");
}

}  // namespace
