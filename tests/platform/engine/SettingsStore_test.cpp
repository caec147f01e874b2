/*
 * Checks a store of int, float and string settings that lives either in memory or in an SQLite
 * file. The value tests run once for each kind and look at a file store again after reopening it,
 * so that both kinds answer alike. The file tests put real obstacles in a temporary folder:
 * damaged bytes, folders in the way, a file size limit, a killed process and a second process
 * holding the file. Those that need another process fork a child, which reports through its exit
 * status because its own test assertions would not reach the parent. The last test goes through
 * PlayerPrefs to the running engine's store.
 */
#include "platform/engine/SettingsStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/engine/Log.h"
#include "tests/support/TestWorld.h"

namespace fs = std::filesystem;
using engine::LogLevel;
using engine::SettingsStore;
using testing_support::LogCapture;

namespace {

// Only makes up a path; creating the folder is left to the caller. The process id keeps parallel
// test runs apart and the counter keeps calls within one process apart.
fs::path uniqueTempFolder(const char* tag) {
    static std::atomic<int> counter{0};
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // A parameterized test has a name such as "EveryTypeRoundTrips/File"; its slash would make a
    // nested folder, so the loop below turns it into an underscore. Outside a running test there
    // is no test info and "x" is used.
    std::string name = std::string("loopstage-") + tag + "-" + std::to_string(::getpid()) + "-" +
                       std::to_string(counter++) + "-" + (info ? info->name() : "x");
    for (char& c : name) {
        if (c == '/') c = '_';
    }
    return fs::temp_directory_path() / name;
}

std::string readFile(const fs::path& file) {
    // Binary mode keeps the bytes as they are for exact comparisons. A file that cannot be opened
    // reads as an empty string.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Whether a line of `level` containing `part` was logged.
bool logged(const LogCapture& log, LogLevel level, const std::string& part) {
    for (const auto& line : log.lines()) {
        if (line.level == level && line.text.find(part) != std::string::npos) return true;
    }
    return false;
}

// Gives a test its own folder and a database path inside it. The folder exists after SetUp, but
// the database file does not: the first store opened on the path creates it.
class SettingsStoreFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = uniqueTempFolder("settings");
        fs::create_directories(folder_);
        db_ = folder_ / "prefs.db";
    }
    void TearDown() override {
        // The overload with an error code does not throw, so a failed clean-up cannot fail a test
        // that passed.
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }

    fs::path folder_;
    fs::path db_;
};

// The same behaviour is asked of the in-memory store and of the file store; the file store is also
// reopened, so that what comes back from the disk is checked too.
class SettingsStoreValues : public SettingsStoreFileTest, public ::testing::WithParamInterface<bool> {
protected:
    bool onDisk() const { return GetParam(); }
    void SetUp() override {
        // The base goes first because it sets db_, which the file store opens on the next line.
        SettingsStoreFileTest::SetUp();
        store_ = onDisk() ? std::make_unique<SettingsStore>(db_) : std::make_unique<SettingsStore>();
        // A file store that fell back to memory would pass the checks on the open store, so the
        // kind is settled before a test starts.
        ASSERT_EQ(store_->persistent(), onDisk());
    }
    void TearDown() override {
        // Closes the store before its folder is removed, so that it does not lose its files while
        // open.
        store_.reset();
        SettingsStoreFileTest::TearDown();
    }
    // Runs `check` on the open store and, for the file store, again on a reopened one.
    template <typename Check>
    void checkNowAndAfterReopen(Check&& check) {
        {
            // The inner block ends this trace label before the reopened store is checked;
            // otherwise a failure there would carry both labels.
            SCOPED_TRACE("open store");
            check(*store_);
        }
        // A memory store has nothing to reopen: a new one would start without the values.
        if (!onDisk()) return;
        // The old store must be closed first. The assignment alone would build the new store while
        // the old one still had the file open.
        store_.reset();
        store_ = std::make_unique<SettingsStore>(db_);
        SCOPED_TRACE("reopened store");
        check(*store_);
    }

    // checkNowAndAfterReopen replaces this object for the file store, so a reference to it must
    // not be kept across that call.
    std::unique_ptr<SettingsStore> store_;
};

// Bool() gives false and true, and the name function turns them into the test name endings
// "Memory" and "File".
INSTANTIATE_TEST_SUITE_P(SettingsStore, SettingsStoreValues, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "File" : "Memory"; });

TEST_P(SettingsStoreValues, AbsentKeysAnswerTheDefault) {
    EXPECT_EQ(store_->getInt("missing"), 0);
    EXPECT_EQ(store_->getInt("missing", -7), -7);
    EXPECT_EQ(store_->getFloat("missing"), 0.0f);
    EXPECT_EQ(store_->getFloat("missing", 2.5f), 2.5f);
    EXPECT_EQ(store_->getString("missing"), "");
    EXPECT_EQ(store_->getString("missing", "fallback"), "fallback");
    // Comes after the reads on purpose: asking with a default must not store that default.
    EXPECT_FALSE(store_->hasKey("missing"));
}

using Stored = std::variant<int32_t, float, std::string>;

// The type held by the variant decides which setter writes the value and which getter reads it
// back.
struct RoundTripCase {
    std::string key;
    Stored value;
};

// The values sit at the edges of their types, where a detour through text or a narrower type would
// show. The quotes in texts and keys would break a statement put together by pasting strings, and
// the long text is 1048576 + 3 bytes.
std::vector<RoundTripCase> roundTripCases() {
    return {
        {"int.zero", int32_t{0}},
        {"int.negative", int32_t{-1}},
        {"int.max", std::numeric_limits<int32_t>::max()},
        {"int.min", std::numeric_limits<int32_t>::min()},
        {"float.half", 1.5f},
        {"float.negativeZero", -0.0f},
        {"float.tenth", 0.1f},
        {"float.max", std::numeric_limits<float>::max()},
        {"float.lowest", std::numeric_limits<float>::lowest()},
        {"float.denormal", std::numeric_limits<float>::denorm_min()},
        {"float.infinity", std::numeric_limits<float>::infinity()},
        {"float.nan", std::numeric_limits<float>::quiet_NaN()},
        {"text.empty", std::string()},
        {"text.plain", std::string("hello")},
        {"text.quotes", std::string("it's \"quoted\"'); DROP TABLE prefs; --")},
        {"text.utf8", std::string("h\xC3\xA9llo w\xC3\xB6rld \xE2\x9C\x93 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x8E\xB5")},
        {"text.controls", std::string("line one\nline two\r\n\ttabbed")},
        {"text.long", std::string(1 << 20, 'x') + "end"},
        {"", std::string("the empty key")},
        {"key with 'quotes' and \xE2\x9C\x93", int32_t{42}},
    };
}

void expectStored(const SettingsStore& store, const RoundTripCase& c) {
    // Cuts the key to 40 characters for the failure message.
    SCOPED_TRACE("key '" + c.key.substr(0, 40) + "'");
    EXPECT_TRUE(store.hasKey(c.key));
    if (const auto* i = std::get_if<int32_t>(&c.value)) {
        // The default 12345 is none of the stored ints, so a missing key or a wrong type cannot
        // pass by luck. The float and string branches pick their defaults the same way.
        EXPECT_EQ(store.getInt(c.key, 12345), *i);
    } else if (const auto* f = std::get_if<float>(&c.value)) {
        const float got = store.getFloat(c.key, 12345.0f);
        // NaN is unequal even to itself, so it is checked by kind; its exact bits are not asked
        // for.
        if (std::isnan(*f)) {
            EXPECT_TRUE(std::isnan(got)) << got;
        } else {
            // Bit equality: keeps the sign of zero and every last digit.
            uint32_t wantBits = 0, gotBits = 0;
            // With == a stored -0.0f (bits 0x80000000) would match a returned 0.0f (bits 0).
            // Copying the bytes is the defined way to see a float's bits.
            std::memcpy(&wantBits, f, sizeof wantBits);
            std::memcpy(&gotBits, &got, sizeof gotBits);
            EXPECT_EQ(gotBits, wantBits) << "want " << *f << ", got " << got;
        }
    } else {
        const std::string& want = std::get<std::string>(c.value);
        const std::string got = store.getString(c.key, "<default>");
        EXPECT_EQ(got.size(), want.size());
        // Compared inside EXPECT_TRUE, since EXPECT_EQ would print both strings in full, and one
        // of them is over a megabyte long.
        EXPECT_TRUE(got == want) << "got '" << got.substr(0, 80) << "'";
    }
}

TEST_P(SettingsStoreValues, EveryTypeRoundTrips) {
    // Starts before the first write and lives past the reopen, so the final check covers warnings
    // from both.
    LogCapture log;
    const auto cases = roundTripCases();
    // Writes the whole set before reading any of it back, so a key that overwrote another one
    // would be noticed.
    for (const auto& c : cases) {
        if (const auto* i = std::get_if<int32_t>(&c.value)) store_->setInt(c.key, *i);
        else if (const auto* f = std::get_if<float>(&c.value)) store_->setFloat(c.key, *f);
        else store_->setString(c.key, std::get<std::string>(c.value));
    }
    checkNowAndAfterReopen([&](const SettingsStore& store) {
        for (const auto& c : cases) expectStored(store, c);
    });
    EXPECT_EQ(log.count(LogLevel::Warning) + log.count(LogLevel::Error), 0u);
}

TEST_P(SettingsStoreValues, AValueAskedAsAnotherTypeAnswersTheDefault) {
    store_->setInt("int", 12);
    store_->setFloat("float", 12.0f);
    store_->setString("text", "12");
    // A key that changes type answers only as its new type.
    store_->setInt("changed", 5);
    // The old int must be gone and not just hidden: getInt below answers its default -1, not 5.
    store_->setString("changed", "five");

    checkNowAndAfterReopen([](const SettingsStore& store) {
        // The stored 12 is not converted to 12.0f, nor to "12" on the next line. A type mismatch
        // counts as absent for the getters, while hasKey at the end still says yes, as it does not
        // look at the type.
        EXPECT_EQ(store.getFloat("int", -1.0f), -1.0f);
        EXPECT_EQ(store.getString("int", "d"), "d");
        EXPECT_EQ(store.getInt("float", -1), -1);
        EXPECT_EQ(store.getString("float", "d"), "d");
        EXPECT_EQ(store.getInt("text", -1), -1);
        EXPECT_EQ(store.getFloat("text", -1.0f), -1.0f);
        EXPECT_EQ(store.getInt("changed", -1), -1);
        EXPECT_EQ(store.getString("changed", "d"), "five");
        for (const char* key : {"int", "float", "text", "changed"}) EXPECT_TRUE(store.hasKey(key)) << key;
    });
}

TEST_P(SettingsStoreValues, OverwriteDeleteKeyAndDeleteAll) {
    store_->setInt("a", 1);
    store_->setInt("a", 2);
    store_->setString("b", "bee");
    store_->setFloat("c", 3.0f);
    store_->deleteKey("b");
    // Deleting a key that was never set must do nothing: no error, and no entry left behind.
    store_->deleteKey("never-set");
    checkNowAndAfterReopen([](const SettingsStore& store) {
        EXPECT_EQ(store.getInt("a"), 2);
        EXPECT_FALSE(store.hasKey("b"));
        EXPECT_EQ(store.getString("b", "gone"), "gone");
        EXPECT_TRUE(store.hasKey("c"));
        EXPECT_FALSE(store.hasKey("never-set"));
    });

    // For the file store this acts on the reopened object, so it has to clear values that came
    // from the disk and not only those set through it.
    store_->deleteAll();
    EXPECT_FALSE(store_->hasKey("a"));
    EXPECT_FALSE(store_->hasKey("c"));
    // Written after the clear, it shows that the store still takes values and that the deletion
    // does not reach later writes.
    store_->setInt("after", 9);
    checkNowAndAfterReopen([](const SettingsStore& store) {
        EXPECT_FALSE(store.hasKey("a"));
        EXPECT_FALSE(store.hasKey("c"));
        EXPECT_EQ(store.getInt("after"), 9);
    });
}

TEST_F(SettingsStoreFileTest, CreatesMissingFoldersAndNamesItsFile) {
    const fs::path nested = folder_ / "a" / "b" / "prefs.db";
    {
        // The block closes the store, so the checks after it look at what stayed on the disk.
        SettingsStore store(nested);
        EXPECT_TRUE(store.persistent());
        EXPECT_EQ(store.file(), nested);
        store.setInt("x", 1);
    }
    EXPECT_TRUE(fs::is_regular_file(nested));
    EXPECT_EQ(SettingsStore(nested).getInt("x"), 1);

    SettingsStore memory;
    EXPECT_FALSE(memory.persistent());
    EXPECT_TRUE(memory.file().empty());
}

TEST_F(SettingsStoreFileTest, SaveFoldsTheJournalIntoTheDatabaseFile) {
    // Stays open until the end of the test. SQLite also folds its journal in when the last
    // connection closes, which would hide a save() that did nothing.
    SettingsStore store(db_);
    store.setInt("level", 7);
    store.setString("name", "stage");
    store.save();
    // The database file alone, without its journal, must hold the values.
    const fs::path copy = folder_ / "copy.db";
    // Copies the main file only. Values still waiting in the "-wal" journal beside it would be
    // missing from the copy.
    fs::copy_file(db_, copy);
    SettingsStore fromCopy(copy);
    EXPECT_EQ(fromCopy.getInt("level"), 7);
    EXPECT_EQ(fromCopy.getString("name"), "stage");
}

TEST_F(SettingsStoreFileTest, WhatWasSetBeforeTheProcessKillsItselfSurvives) {
    // The child kills itself the moment its last call returns: each change must have reached the OS by
    // then. A save() in between folds the journal into the file, so the later changes go to a journal
    // that starts over.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SettingsStore store(db_);
        // A store that fell back to memory would lose its values for another reason, so the child
        // leaves with its own code, which the parent's message prints.
        if (!store.persistent()) ::_exit(3);
        for (int i = 0; i < 50; ++i) store.setInt("filler" + std::to_string(i), i);
        store.setInt("score", 1);
        store.setString("gone", "deleted after the save");
        // Splits the history in two: up to here the values are in the database file, and the
        // changes below reach only the new journal before the kill.
        store.save();
        store.setInt("score", 1234);
        store.setString("song", "after the kill");
        store.setFloat("volume", 0.25f);
        store.deleteKey("gone");
        ::raise(SIGKILL);
        ::_exit(4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // SIGKILL cannot be caught, so no destructor or exit handler ran in the child. An ordinary
    // exit means that it stopped early, and the test would prove nothing.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the child did not get to its kill (exit status " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1) << ")";

    LogCapture log;
    SettingsStore reopened(db_);
    EXPECT_TRUE(reopened.openStatus().ok()) << reopened.openStatus().error();
    EXPECT_EQ(log.count(LogLevel::Warning), 0u);
    // 1 here would mean that the state at save() was found but the journal after it was lost.
    EXPECT_EQ(reopened.getInt("score"), 1234);
    EXPECT_EQ(reopened.getString("song"), "after the kill");
    EXPECT_EQ(reopened.getFloat("volume"), 0.25f);
    // The key was in the database file when save() ran, so it stays away only if the later
    // deletion is replayed from the journal.
    EXPECT_FALSE(reopened.hasKey("gone"));
    EXPECT_EQ(reopened.getInt("filler49"), 49);
}

TEST_F(SettingsStoreFileTest, ASecondProcessIsRefusedWhileTheFirstHoldsTheFile) {
    // The child holds the store; the test process opens the same file meanwhile. It must be told why it
    // cannot use the file, write nothing to it, and leave the child's store working.
    int ready[2], done[2];
    // Two one-way pipes order the processes: the child writes to `ready` once it holds the file,
    // and the parent writes to `done` once its own attempt is over.
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(done), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        ::close(done[1]);
        int code = 0;
        {
            SettingsStore store(db_);
            // Leaving here closes the child's end of `ready`, so the parent's read returns 0 and
            // does not wait for ever.
            if (!store.persistent()) ::_exit(3);
            store.setInt("score", 10);
            store.setString("owner", "first");
            char byte = 1;
            if (::write(ready[1], &byte, 1) != 1) ::_exit(2);
            // Blocks with the store still open, which is what keeps the file held during the
            // parent's attempt.
            if (::read(done[0], &byte, 1) != 1) ::_exit(2);
            // Written after the second store has come and gone, to show that the first can still
            // reach the file. The block then closes the store, because _exit runs no destructors.
            store.setInt("score", 20);
            if (store.getString("owner") != "first") code = 5;
        }
        ::_exit(code);
    }
    ::close(ready[1]);
    ::close(done[0]);
    char byte = 0;
    // The parent closed its own copy of the write end above. With that copy open, a child that
    // died early would leave this read waiting.
    const bool childReady = ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
    // If the child failed, the attempt is skipped but the code below still runs, so the child is
    // waited for before the test gives up.
    if (childReady) {
        LogCapture log;
        SettingsStore second(db_);
        EXPECT_FALSE(second.persistent());
        const engine::Status status = second.openStatus();
        EXPECT_FALSE(status.ok());
        if (!status.ok()) {
            EXPECT_NE(status.error().find(db_.string()), std::string::npos) << status.error();
            EXPECT_NE(status.error().find("another process"), std::string::npos) << status.error();
        }
        EXPECT_TRUE(logged(log, LogLevel::Error, "another process"));
        // A warning is what a set-aside file gets, as the tests on unusable files show. A held
        // file is sound and must be reported as an error only.
        EXPECT_EQ(log.count(LogLevel::Warning), 0u) << "the held file was taken for a bad one";
        // These calls work on the refused store's own memory. The check at the end finds "first"
        // in the file, so neither the write nor the deleteAll got through.
        second.setString("owner", "second");
        second.deleteAll();
        second.save();
        EXPECT_EQ(second.getString("owner", "none"), "none");
    }
    byte = 1;
    EXPECT_EQ(::write(done[1], &byte, 1), 1);
    ::close(done[1]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Asserted only after waitpid, so that a failure does not leave the child behind.
    ASSERT_TRUE(childReady) << "the child could not open the store";
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the first store stopped working while a second process tried the file";

    EXPECT_FALSE(fs::exists(db_.string() + ".corrupt-1")) << "the held file was moved aside";
    LogCapture log;
    SettingsStore reopened(db_);
    EXPECT_TRUE(reopened.openStatus().ok()) << reopened.openStatus().error();
    // The message part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_EQ(log.lines().size(), 0u) << log.lines().front().text;
    // 20 is the child's last write, made after the second store's attempt; 10 would mean it was
    // lost.
    EXPECT_EQ(reopened.getInt("score"), 20);
    EXPECT_EQ(reopened.getString("owner"), "first");
}

TEST_F(SettingsStoreFileTest, AFailedWriteKeepsTheValueInMemoryAndLeavesTheFileIntact) {
    // The child caps the size of files it may write, so that a large value cannot reach the disk.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int code = 0;
        {
            // The child collects its findings as bits in the exit code: 1 value not kept, 2 error
            // not logged, 4 later write refused, 8 later value wrong. A code of 5, for example,
            // would mean 1 and 4 together.
            LogCapture log;
            SettingsStore store(db_);
            store.setInt("before", 1);
            ::signal(SIGXFSZ, SIG_IGN);
            // 256 KiB as both soft and hard limit, set after the store is open and has written
            // once. It holds for the whole process, which is why this runs in a child. With
            // SIGXFSZ ignored, a write past the limit returns an error and does not kill the
            // child.
            const rlimit cap{256 * 1024, 256 * 1024};
            if (::setrlimit(RLIMIT_FSIZE, &cap) != 0) ::_exit(10);
            // 4 MiB, sixteen times the limit, so the value cannot fit whichever of the store's
            // files it goes to.
            const std::string big(4 << 20, 'b');
            store.setString("big", big);
            if (store.getString("big") != big) code |= 1;
            if (!logged(log, LogLevel::Error, "big")) code |= 2;
            // Counted after the large write has logged its error, so that a further error can only
            // come from the small write below.
            const size_t errors = log.count(LogLevel::Error);
            store.setInt("after", 2);
            if (log.count(LogLevel::Error) != errors) code |= 4;
            if (store.getInt("after") != 2) code |= 8;
        }
        ::_exit(code);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    const int code = WEXITSTATUS(status);
    EXPECT_EQ(code & 1, 0) << "the failed value was not kept in memory";
    EXPECT_EQ(code & 2, 0) << "the failed write was not logged as an error naming the key";
    EXPECT_EQ(code & 4, 0) << "a small write after the failure was refused";
    EXPECT_EQ(code & 8, 0);
    ASSERT_NE(code, 10) << "setrlimit failed";

    LogCapture log;
    SettingsStore reopened(db_);
    EXPECT_TRUE(reopened.persistent());
    EXPECT_EQ(log.count(LogLevel::Warning), 0u) << "the file was damaged by the failed write";
    EXPECT_EQ(reopened.getInt("before"), 1);
    // The value was readable in the child's memory, but it must not appear on the disk, not even
    // in part.
    EXPECT_FALSE(reopened.hasKey("big"));
    EXPECT_EQ(reopened.getInt("after"), 2);
}

// A database file that holds many values, then has one of its pages overwritten.
std::string damagedDatabase(const fs::path& scratch) {
    {
        // Closed at the end of the block, so the file is complete before its bytes are read.
        SettingsStore store(scratch);
        // 400 values of 200 bytes are 80000 bytes of text, well over the 12288 bytes that the
        // damage below needs.
        for (int i = 0; i < 400; ++i) store.setString("key" + std::to_string(i), std::string(200, 'v'));
    }
    std::string bytes = readFile(scratch);
    // An empty result tells the caller that no damage was done; the test asserts on it and does
    // not go on with a sound file.
    if (bytes.size() < 3 * 4096) return {};
    // Overwrites bytes 8192 to 12287. The start of the file keeps its valid header, so the damage
    // shows only when the content is looked at.
    for (size_t i = 2 * 4096; i < 3 * 4096; ++i) bytes[i] = static_cast<char>(i * 37 + 11);
    return bytes;
}

TEST_F(SettingsStoreFileTest, AnUnusableFileIsMovedAsideAndAFreshStoreStarts) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    std::string garbage;
    // A fixed formula, so the bytes are the same in each run: 7, then 138, then 269 % 251 = 18.
    for (int i = 0; i < 8192; ++i) garbage.push_back(static_cast<char>((i * 131 + 7) % 251));
    // From plainly foreign bytes to a file that is mostly a real database. The length 16 given
    // with the header text takes in its closing zero byte, which belongs to SQLite's 15-character
    // signature.
    const std::vector<Case> cases = {
        {"garbage", garbage},
        {"text", std::string("this is not a database, just some notes\n")},
        {"database header then garbage", std::string("SQLite format 3", 16) + garbage},
        {"damaged page", damagedDatabase(folder_ / "scratch.db")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.empty());
        // Each case has its own database name, so the set-aside file is number 1 every time.
        const fs::path db = folder_ / (std::string(c.name) + ".db");
        const fs::path aside = fs::path(db.string() + ".corrupt-1");
        writeFile(db, c.bytes);
        {
            LogCapture log;
            SettingsStore store(db);
            EXPECT_TRUE(store.persistent());
            EXPECT_TRUE(store.openStatus().ok()) << store.openStatus().error();
            EXPECT_TRUE(logged(log, LogLevel::Warning, aside.string())) << "no warning naming where the file went";
            EXPECT_EQ(log.count(LogLevel::Error), 0u);
            // key1 was in the damaged database; the new store starts empty and does not carry over
            // what might still be readable.
            EXPECT_FALSE(store.hasKey("key1"));
            store.setInt("fresh", 5);
        }
        // The old bytes must be moved unchanged, since they are all that is left of the user's
        // settings.
        EXPECT_TRUE(readFile(aside) == c.bytes) << "the set-aside file does not hold the old bytes";
        LogCapture log;
        SettingsStore reopened(db);
        EXPECT_EQ(reopened.getInt("fresh"), 5);
        // The fresh file must open without a word; a second warning would mean that it was taken
        // for a bad one as well.
        EXPECT_EQ(log.lines().size(), 0u) << log.lines().front().text;
    }
}

TEST_F(SettingsStoreFileTest, MovingAsideNeverOverwritesAnEarlierSetAsideFile) {
    // Takes the first free number in advance, so the store has to go on to ".corrupt-2" and leave
    // this file as it is.
    writeFile(db_.string() + ".corrupt-1", "earlier");
    writeFile(db_, "garbage, take two, long enough to not be a header of anything");
    // The journal has to move with its database under the same number. Left in place, it would lie
    // beside the fresh database as if it belonged to it.
    writeFile(db_.string() + "-wal", "garbage journal");
    LogCapture log;
    SettingsStore store(db_);
    EXPECT_TRUE(store.persistent());
    EXPECT_EQ(readFile(db_.string() + ".corrupt-1"), "earlier");
    EXPECT_EQ(readFile(db_.string() + ".corrupt-2"), "garbage, take two, long enough to not be a header of anything");
    EXPECT_EQ(readFile(db_.string() + ".corrupt-2-wal"), "garbage journal");
    EXPECT_TRUE(logged(log, LogLevel::Warning, ".corrupt-2"));
}

TEST_F(SettingsStoreFileTest, AnUnopenablePathKeepsTheStoreInMemory) {
    struct Case {
        // The obstacle is set up by `prepare` just before its case is opened, not when the list is
        // built.
        const char* name;
        fs::path db;
        std::function<void()> prepare;
    };
    const fs::path folderInTheWay = folder_ / "is-a-folder.db";
    const fs::path fileInTheWay = folder_ / "is-a-file";
    const std::vector<Case> cases = {
        {"the path is a folder", folderInTheWay,
         [&] {
             fs::create_directories(folderInTheWay);
             writeFile(folderInTheWay / "keep.txt", "keep");
         }},
        {"a parent is a file", fileInTheWay / "prefs.db", [&] { writeFile(fileInTheWay, "a file"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        LogCapture log;
        SettingsStore store(c.db);
        EXPECT_FALSE(store.persistent());
        // The parent path is looked for because it is part of the reported path in both cases: the
        // test folder in the first, the file in the way in the second.
        EXPECT_TRUE(logged(log, LogLevel::Error, c.db.parent_path().string())) << "no error line naming the path";
        ASSERT_FALSE(store.openStatus().ok());
        EXPECT_NE(store.openStatus().error().find(c.db.parent_path().string()), std::string::npos)
            << store.openStatus().error();
        // Without a file the store still has to work as a memory store, and save() must be
        // harmless.
        store.setInt("x", 3);
        store.save();
        EXPECT_EQ(store.getInt("x"), 3);
    }
    // Neither obstacle is a damaged database, so neither may be moved, replaced or emptied.
    EXPECT_EQ(readFile(folderInTheWay / "keep.txt"), "keep");
    EXPECT_EQ(readFile(fileInTheWay), "a file");
}

TEST_F(SettingsStoreFileTest, AHealthyFileThatCannotBeOpenedIsLeftAloneAndReported) {
    // SQLite cannot open a database whose journal files cannot be created (here a folder stands in their
    // way; permissions or a lack of file descriptors do the same): the file itself is sound and holds the
    // player's settings, so it must not be moved aside for a fresh store.
    {
        // The block closes the store cleanly. SQLite then removes its "-wal" file, which frees
        // that name for the folder made next.
        SettingsStore store(db_);
        store.setInt("score", 1234);
    }
    const fs::path blocker = db_.string() + "-wal";
    fs::create_directories(blocker);
    {
        LogCapture log;
        SettingsStore store(db_);
        EXPECT_FALSE(store.persistent());
        const engine::Status status = store.openStatus();
        ASSERT_FALSE(status.ok());
        EXPECT_NE(status.error().find(db_.string()), std::string::npos) << status.error();
        EXPECT_TRUE(logged(log, LogLevel::Error, db_.string()));
        // A warning would mean that the file was taken for a corrupt one and set aside.
        EXPECT_EQ(log.count(LogLevel::Warning), 0u) << log.lines().front().text;
    }
    EXPECT_FALSE(fs::exists(db_.string() + ".corrupt-1")) << "a healthy file was moved aside";
    // With the folder gone the same file opens again, and the score shows that the failed attempt
    // left its content alone.
    fs::remove(blocker);
    SettingsStore reopened(db_);
    EXPECT_TRUE(reopened.openStatus().ok()) << reopened.openStatus().error();
    EXPECT_EQ(reopened.getInt("score"), 1234);
}

TEST(SettingsStorePlayerPrefs, ReachesTheRunningEnginesStoreAndPersistsAcrossARestart) {
    testing_support::TestWorld world;
    engine::PlayerPrefs::setInt("coins", 250);
    engine::PlayerPrefs::setFloat("volume", 0.75f);
    engine::PlayerPrefs::setString("mix", "night");
    engine::PlayerPrefs::setInt("gone", 1);
    engine::PlayerPrefs::deleteKey("gone");
    // Read from the engine's own store, so the static calls are shown to reach that object and not
    // one of their own.
    EXPECT_EQ(world.engine().settings().getInt("coins"), 250);
    EXPECT_TRUE(world.engine().settings().persistent());
    engine::PlayerPrefs::save();

    // The reads below go to the store of the new engine, so the values must have come back from
    // its file.
    world.restart();
    EXPECT_EQ(engine::PlayerPrefs::getInt("coins"), 250);
    EXPECT_EQ(engine::PlayerPrefs::getFloat("volume"), 0.75f);
    EXPECT_EQ(engine::PlayerPrefs::getString("mix"), "night");
    EXPECT_FALSE(engine::PlayerPrefs::hasKey("gone"));
    engine::PlayerPrefs::deleteAll();
    EXPECT_FALSE(engine::PlayerPrefs::hasKey("coins"));
    // After deleteAll the read answers the default given, although the value was loaded from disk
    // at the restart.
    EXPECT_EQ(engine::PlayerPrefs::getInt("coins", -1), -1);
}

}  // namespace
