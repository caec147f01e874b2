/*
 * Checks file access against a real folder that each fixture test gets for itself. Tests write
 * through Files, read back through it and often look at the folder with the standard library, so a
 * write is judged by what is on disk as well as by its status. A write must replace the old
 * contents whole or leave them as they were, with no temporary file of its own left over. Failures
 * come back as values that carry an error text. Hard cases use real means: a forked child with a
 * file size limit, a pipe, a link to a device and sparse files.
 */
#include "platform/engine/Files.h"
#include "platform/engine/Application.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/TestWorld.h"

namespace fs = std::filesystem;
using engine::Files;

namespace {

class FilesTest : public ::testing::Test {
protected:
    // Process id, counter and test name together keep the folder apart from those of parallel runs
    // and repeated tests. With pid 4711 the first folder of a process is loopstage-files-4711-0-
    // followed by the test's name.
    void SetUp() override {
        static std::atomic<int> counter{0};
        folder_ = fs::temp_directory_path() /
                  ("loopstage-files-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder_);
    }
    // The error_code form reports a failed removal instead of throwing, so a folder that cannot be
    // removed does not fail the test.
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }

    // A failed listing is recorded as a test failure and answered with an empty list, since there
    // is no value to read then; the caller goes on either way.
    std::vector<std::string> entries(const fs::path& folder) const {
        auto names = Files::list(folder);
        EXPECT_TRUE(names.ok()) << names.error();
        return names.ok() ? names.value() : std::vector<std::string>{};
    }

    fs::path folder_;
};

TEST_F(FilesTest, TextRoundTrips) {
    // The contents must come back byte for byte: line ends are not converted and a nul does not
    // end the text. The length 8 is needed for that case, as the constructor would otherwise stop
    // at the nul: 4 letters, the nul and 3 letters. The last text is 3 MiB long.
    const std::vector<std::string> texts = {
        "",
        "one line",
        "two\nlines\n",
        "windows\r\nlines\r\n",
        "h\xC3\xA9llo \xE2\x9C\x93 \xF0\x9F\x8E\xB5",
        std::string("with\0nul", 8),
        std::string(3 << 20, 'z'),
    };
    const fs::path file = folder_ / "text.txt";
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(0, 20));
        ASSERT_TRUE(Files::writeText(file, text).ok());
        auto back = Files::readText(file);
        ASSERT_TRUE(back.ok()) << back.error();
        EXPECT_EQ(back->size(), text.size());
        EXPECT_TRUE(*back == text);
    }
}

TEST_F(FilesTest, BytesRoundTrip) {
    std::vector<uint8_t> every;
    for (int i = 0; i < 256; ++i) every.push_back(static_cast<uint8_t>(i));
    const std::vector<std::vector<uint8_t>> cases = {{}, {0}, every};
    const fs::path file = folder_ / "data.bin";
    for (const auto& bytes : cases) {
        SCOPED_TRACE(bytes.size());
        ASSERT_TRUE(Files::writeBytes(file, bytes).ok());
        auto back = Files::readBytes(file);
        ASSERT_TRUE(back.ok()) << back.error();
        EXPECT_EQ(*back, bytes);
    }
}

TEST_F(FilesTest, WriteReplacesTheFileAndLeavesNoTemporaryFile) {
    const fs::path file = folder_ / "save.json";
    // The first text is the longer one, so a write that did not cut the file down would leave its
    // tail behind v2.
    ASSERT_TRUE(Files::writeText(file, "a much longer first version of the file").ok());
    ASSERT_TRUE(Files::writeText(file, "v2").ok());
    EXPECT_EQ(Files::readText(file).valueOr("?"), "v2");
    ASSERT_TRUE(Files::writeBytes(file, {'v', '3'}).ok());
    EXPECT_EQ(Files::readText(file).valueOr("?"), "v3");
    EXPECT_EQ(entries(folder_), std::vector<std::string>{"save.json"});
}

TEST_F(FilesTest, AFailedWriteReportsThePathAndLeavesEverythingAsItWas) {
    struct Case {
        const char* name;
        fs::path target;
    };
    fs::create_directories(folder_ / "taken" / "inner");
    const std::vector<Case> cases = {
        {"the folder does not exist", folder_ / "missing" / "file.txt"},
        {"the target is a folder", folder_ / "taken"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const engine::Status& status : {Files::writeText(c.target, "new"), Files::writeBytes(c.target, {1, 2})}) {
            EXPECT_FALSE(status.ok());
            EXPECT_NE(status.error().find(c.target.string()), std::string::npos) << status.error();
        }
    }
    EXPECT_FALSE(fs::exists(folder_ / "missing"));
    EXPECT_TRUE(fs::is_directory(folder_ / "taken" / "inner"));
    EXPECT_EQ(entries(folder_), std::vector<std::string>{"taken"});
}

TEST_F(FilesTest, AWriteThatFailsHalfwayKeepsTheOldContents) {
    const fs::path file = folder_ / "progress.dat";
    ASSERT_TRUE(Files::writeText(file, "old contents").ok());
    // The child may write no file larger than 64 KiB, so writing 1 MiB fails partway through.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The limit is set in a child because a lowered hard limit cannot be raised again without
    // privileges and would hit later tests. The child leaves through _exit, so it runs neither the
    // fixture's TearDown, which would delete the folder the parent still needs, nor gtest's
    // reporting. With SIGXFSZ ignored, an oversized write returns an error instead of killing it.
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit cap{64 * 1024, 64 * 1024};
        if (::setrlimit(RLIMIT_FSIZE, &cap) != 0) ::_exit(10);
        const engine::Status status = Files::writeText(file, std::string(1 << 20, 'n'));
        ::_exit(status.ok() ? 1 : status.error().find(file.string()) == std::string::npos ? 2 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child killed by a signal has no exit code, so this is checked before the code is read.
    // Code 10 means that the limit could not be set.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the write claimed success, 2: the reason does not name the file";
    EXPECT_EQ(Files::readText(file).valueOr("?"), "old contents");
    EXPECT_EQ(entries(folder_), std::vector<std::string>{"progress.dat"});
}

// A process killed mid-write leaves its temporary file behind; a later process with the same pid (as
// in a container) must still be able to write.
TEST_F(FilesTest, TemporaryNamesLeftByAnEarlierProcessArePassedOver) {
    const fs::path file = folder_ / "mix.wav";
    auto probe = Files::createTemporary(file);
    ASSERT_TRUE(probe.ok()) << probe.error();
    ::close(probe->fd);
    // The counter the name ends with: the next names to be tried are planted, as a killed run leaves them.
    const std::string probeName = probe->path.filename().string();
    // If the probe's name ends in -41, the stem keeps everything up to and including the last
    // dash, next is 42, and the files 42 to 46 are planted.
    const std::string stem = probeName.substr(0, probeName.rfind('-') + 1);
    const unsigned long next = std::stoul(probeName.substr(probeName.rfind('-') + 1)) + 1;
    for (unsigned long n = next; n < next + 5; ++n) std::ofstream(folder_ / (stem + std::to_string(n))) << "stale";

    ASSERT_TRUE(Files::writeText(file, "fresh").ok());
    EXPECT_EQ(Files::readText(file).value(), "fresh");
    // Taken names are passed over, so the five planted files are still there after the write.
    for (unsigned long n = next; n < next + 5; ++n) EXPECT_TRUE(fs::exists(folder_ / (stem + std::to_string(n))));
}

TEST_F(FilesTest, AppendLineCreatesTheFileThenAppends) {
    const fs::path file = folder_ / "log.txt";
    ASSERT_TRUE(Files::appendLine(file, "first").ok());
    ASSERT_TRUE(Files::appendLine(file, "").ok());
    ASSERT_TRUE(Files::appendLine(file, "third").ok());
    EXPECT_EQ(Files::readText(file).valueOr("?"), "first\n\nthird\n");

    const fs::path nowhere = folder_ / "missing" / "log.txt";
    const engine::Status failed = Files::appendLine(nowhere, "x");
    EXPECT_FALSE(failed.ok());
    EXPECT_NE(failed.error().find(nowhere.string()), std::string::npos) << failed.error();
}

TEST_F(FilesTest, ExistsAndRemove) {
    const fs::path file = folder_ / "f.txt";
    const fs::path emptyFolder = folder_ / "empty";
    const fs::path fullFolder = folder_ / "full";
    ASSERT_TRUE(Files::writeText(file, "x").ok());
    fs::create_directories(emptyFolder);
    fs::create_directories(fullFolder);
    ASSERT_TRUE(Files::writeText(fullFolder / "keep.txt", "keep").ok());

    EXPECT_TRUE(Files::exists(file));
    EXPECT_TRUE(Files::exists(emptyFolder));
    EXPECT_FALSE(Files::exists(folder_ / "missing"));
    EXPECT_FALSE(Files::exists(""));

    // Removing what is not there counts as success, so callers need no exists check first.
    for (const fs::path& gone : {file, emptyFolder, folder_ / "missing"}) {
        SCOPED_TRACE(gone.string());
        const engine::Status removed = Files::remove(gone);
        EXPECT_TRUE(removed.ok()) << removed.error();
        EXPECT_FALSE(Files::exists(gone));
    }
    // A folder with contents is refused and left whole.
    const engine::Status refused = Files::remove(fullFolder);
    EXPECT_FALSE(refused.ok());
    EXPECT_NE(refused.error().find(fullFolder.string()), std::string::npos) << refused.error();
    EXPECT_EQ(Files::readText(fullFolder / "keep.txt").valueOr("?"), "keep");
}

TEST_F(FilesTest, MakeDirsCreatesNestedFoldersAndRefusesAFileInTheWay) {
    const fs::path nested = folder_ / "a" / "b" / "c";
    ASSERT_TRUE(Files::makeDirs(nested).ok());
    EXPECT_TRUE(fs::is_directory(nested));
    EXPECT_TRUE(Files::makeDirs(nested).ok()) << "making an existing folder must succeed";

    ASSERT_TRUE(Files::writeText(folder_ / "plain", "x").ok());
    // Blocked once by a file at the path itself and once by a file where a parent folder would be.
    for (const fs::path& blocked : {folder_ / "plain", folder_ / "plain" / "sub"}) {
        SCOPED_TRACE(blocked.string());
        const engine::Status status = Files::makeDirs(blocked);
        EXPECT_FALSE(status.ok());
        EXPECT_FALSE(status.error().empty());
    }
    EXPECT_EQ(Files::readText(folder_ / "plain").valueOr("?"), "x");
}

TEST_F(FilesTest, ListAnswersSortedNames) {
    for (const char* name : {"b.txt", "a.txt", "C.txt", ".hidden"}) ASSERT_TRUE(Files::writeText(folder_ / name, "x").ok());
    ASSERT_TRUE(Files::makeDirs(folder_ / "sub").ok());
    // The order is by byte value, not alphabetical: '.' is 0x2E, 'C' 0x43 and 'a' 0x61, so
    // capitals come before small letters. Hidden files and folders are listed too.
    EXPECT_EQ(entries(folder_), (std::vector<std::string>{".hidden", "C.txt", "a.txt", "b.txt", "sub"}));
    EXPECT_TRUE(entries(folder_ / "sub").empty());
}

TEST_F(FilesTest, ReadingOrListingWhatIsNotThereNamesThePath) {
    const fs::path missing = folder_ / "no-such-file.txt";
    ASSERT_TRUE(Files::writeText(folder_ / "plain.txt", "x").ok());
    const std::vector<std::pair<std::string, std::string>> failures = {
        {"readText of a missing file", Files::readText(missing).error()},
        {"readBytes of a missing file", Files::readBytes(missing).error()},
        {"readText of a folder", Files::readText(folder_).error()},
        {"list of a missing folder", Files::list(missing).error()},
        {"list of a file", Files::list(folder_ / "plain.txt").error()},
    };
    for (const auto& [what, reason] : failures) {
        SCOPED_TRACE(what);
        // One case reads the folder itself, so only the folder's path is common to all five
        // reasons; the file name is checked apart below.
        EXPECT_NE(reason.find(folder_.string()), std::string::npos) << reason;
    }
    EXPECT_NE(Files::readText(missing).error().find("no-such-file.txt"), std::string::npos);
}

TEST_F(FilesTest, OnlyRegularFilesUpToTheCapAreRead) {
    // A device or a pipe may never end: reading one whole would fill memory (or, for a pipe without a
    // writer, wait for ever). A regular file larger than the cap is refused before anything is read.
    const fs::path fifo = folder_ / "pipe.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path linkToDevice = folder_ / "zero.json";
    // Read through the link, the device would give zeros without end, so the check has to look at
    // the link's target and not at the link or its name.
    fs::create_symlink("/dev/zero", linkToDevice);
    // Makes a file of a given size without writing its contents: resize_file only moves the end,
    // and where the file system supports holes this takes hardly any space. The inner block closes
    // the stream before the resize.
    auto sparse = [&](const char* name, uint64_t size) {
        const fs::path file = folder_ / name;
        { std::ofstream create(file); }
        fs::resize_file(file, size);
        return file;
    };
    // One byte over the cap is refused here, and exactly the cap is accepted at the end, which
    // pins the limit to the byte.
    const fs::path overCap = sparse("huge.json", Files::kMaxReadBytes + 1);
    const struct {
        const char* name;
        fs::path file;
        const char* reason;
    } refused[] = {
        {"a device", "/dev/zero", "not a regular file"},
        {"a link to a device", linkToDevice, "not a regular file"},
        {"a pipe", fifo, "not a regular file"},
        {"a file over the cap", overCap, "larger than the 64 MiB"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        const auto text = Files::readText(c.file);
        ASSERT_FALSE(text.ok());
        EXPECT_NE(text.error().find(c.file.string()), std::string::npos) << text.error();
        EXPECT_NE(text.error().find(c.reason), std::string::npos) << text.error();
        EXPECT_FALSE(Files::readBytes(c.file).ok());
    }
    const auto atCap = Files::readBytes(sparse("full.json", Files::kMaxReadBytes));
    ASSERT_TRUE(atCap.ok()) << atCap.error();
    EXPECT_EQ(atCap->size(), Files::kMaxReadBytes);
}

TEST_F(FilesTest, AnEmptyPathIsRefused) {
    EXPECT_FALSE(Files::readText("").ok());
    EXPECT_FALSE(Files::readBytes("").ok());
    EXPECT_FALSE(Files::writeText("", "x").ok());
    EXPECT_FALSE(Files::writeBytes("", {1}).ok());
    EXPECT_FALSE(Files::appendLine("", "x").ok());
    EXPECT_FALSE(Files::remove("").ok());
    EXPECT_FALSE(Files::makeDirs("").ok());
    EXPECT_FALSE(Files::list("").ok());
}

// No folder of its own is needed here, only a world whose engine is running when the path is asked
// for.
TEST(FilesApplication, PersistentDataPathIsTheRunningEnginesDataFolder) {
    testing_support::TestWorld world;
    EXPECT_EQ(engine::Application::persistentDataPath(), world.dataDir());
}

}  // namespace
