/*
 * Gives a test its own engine, clock and temporary folders, plus a capture of log lines. step
 * advances the clock and then runs the engine by the same amount; stepFrames and advance are built
 * on it. restart replaces the engine but keeps the clock and the files on disk, so a test can
 * check what survives a relaunch.
 */
#include "tests/support/TestWorld.h"

#include <unistd.h>

#include <atomic>
#include <cmath>

#include "platform/engine/Random.h"

namespace testing_support {

LogCapture::LogCapture() {
    engine::Log::setMinimumLevel(engine::LogLevel::Debug);
    engine::Log::setSink([this](engine::LogLevel level, std::string_view text) {
        std::lock_guard<std::mutex> lock(mutex_);
        lines_.push_back(LogLine{level, std::string(text)});
    });
}

// The sink captured `this`, so it must be replaced before the object goes.
LogCapture::~LogCapture() { engine::Log::setSink({}); }

std::vector<LogLine> LogCapture::lines() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
}

std::vector<std::string> LogCapture::containing(std::string_view needle) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> out;
    for (const auto& l : lines_)
        if (l.text.find(needle) != std::string::npos) out.push_back(l.text);
    return out;
}

size_t LogCapture::count(engine::LogLevel level) const {
    std::lock_guard<std::mutex> lock(mutex_);
    size_t n = 0;
    for (const auto& l : lines_) n += l.level == level ? 1 : 0;
    return n;
}

void LogCapture::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.clear();
}

namespace {
std::filesystem::path freshFolder() {
    // Process id and counter keep parallel processes, and several worlds in one process, apart.
    // Leftovers under a reused name are removed below.
    static std::atomic<int> counter{0};
    auto base = std::filesystem::temp_directory_path() /
                ("loopstage-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(base);
    std::filesystem::create_directories(base);
    return base;
}
}  // namespace

TestWorld::TestWorld(int64_t startMillis) : clock_(startMillis) {
    root_ = freshFolder();
    dataDir_ = root_ / "data";
    resourcesDir_ = root_ / "resources";
    std::filesystem::create_directories(resourcesDir_);
    engine::Random::seed(12345);
    startEngine();
}

TestWorld::~TestWorld() {
    // The engine goes first, while its folders still exist. A failed removal is ignored through
    // the error code.
    engine_.reset();
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
}

void TestWorld::startEngine() {
    engine::Engine::Options options;
    options.clock = &clock_;
    options.persistentDataPath = dataDir_;
    options.resourcesPath = resourcesDir_;
    engine_ = std::make_unique<engine::Engine>(options);
}

void TestWorld::restart() {
    // Destroyed before the new one is built, so the two never use the same folders at once.
    engine_.reset();
    startEngine();
}

void TestWorld::step(double dt) {
    clock_.advanceSeconds(dt);
    engine_->step(dt);
}

void TestWorld::stepFrames(int n, double dt) {
    for (int i = 0; i < n; ++i) step(dt);
}

void TestWorld::advance(double seconds, int fps) {
    // The negated comparison also rejects NaN.
    if (fps <= 0 || !(seconds > 0.0)) return;
    // Rounds up to whole frames: 0.05 s at 30 fps is 1.5, so 2 frames. The small subtraction
    // absorbs floating-point error: 0.07 * 100 comes out just above 7 and would otherwise give 8
    // frames.
    const int frames = static_cast<int>(std::ceil(seconds * fps - 1e-9));
    stepFrames(frames, 1.0 / fps);
}

}  // namespace testing_support
