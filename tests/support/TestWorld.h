#pragma once
// The world every test runs in: an engine on a manual clock, a fresh data folder with a real SQLite
// settings store (removed afterwards), the log captured, and helpers that step frames.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace testing_support {

struct LogLine {
    engine::LogLevel level;
    std::string text;
};

// Captures every log line while it lives (thread-safe); restores the default sink afterwards.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    std::vector<LogLine> lines() const;
    // The captured lines that contain `needle`.
    std::vector<std::string> containing(std::string_view needle) const;
    bool contains(std::string_view needle) const { return !containing(needle).empty(); }
    size_t count(engine::LogLevel level) const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<LogLine> lines_;
};

class TestWorld {
public:
    // 2026-01-01T00:00:00Z, UTC.
    static constexpr int64_t kDefaultStartMillis = 1767225600000;

    explicit TestWorld(int64_t startMillis = kDefaultStartMillis);
    ~TestWorld();
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;

    engine::Engine& engine() { return *engine_; }
    engine::ManualClock& clock() { return clock_; }
    LogCapture& log() { return log_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }
    const std::filesystem::path& resourcesDir() const { return resourcesDir_; }

    // One frame of dt seconds; the clock moves by dt first.
    void step(double dt = 1.0 / 60.0);
    // n frames of dt seconds each.
    void stepFrames(int n, double dt = 1.0 / 60.0);
    // Frames of 1/fps seconds until `seconds` have passed (the last frame reaches or passes it);
    // none for a frame rate of 0 or less.
    void advance(double seconds, int fps = 60);

    // Ends the engine and starts a new one on the same data folder and clock, as a restart of the app would.
    void restart();

private:
    void startEngine();

    LogCapture log_;
    engine::ManualClock clock_;
    std::filesystem::path root_;
    std::filesystem::path dataDir_;
    std::filesystem::path resourcesDir_;
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace testing_support
