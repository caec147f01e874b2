#include "platform/engine/Log.h"

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>

namespace engine {
namespace {

std::mutex& sinkMutex() {
    static std::mutex m;
    return m;
}

Log::Sink& sinkSlot() {
    static Log::Sink sink;
    return sink;
}

std::atomic<int>& minLevel() {
    static std::atomic<int> level{static_cast<int>(LogLevel::Debug)};
    return level;
}

}  // namespace

const char* toString(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

bool parseLogLevel(std::string_view text, LogLevel& out) {
    if (text == "debug") { out = LogLevel::Debug; return true; }
    if (text == "warning") { out = LogLevel::Warning; return true; }
    if (text == "error") { out = LogLevel::Error; return true; }
    return false;
}

void Log::write(LogLevel level, std::string_view message) {
    if (static_cast<int>(level) < minLevel().load(std::memory_order_relaxed)) return;
    std::lock_guard<std::mutex> lock(sinkMutex());
    if (sinkSlot()) {
        sinkSlot()(level, message);
        return;
    }
    std::fprintf(stderr, "[%s] %.*s\n", toString(level), static_cast<int>(message.size()), message.data());
}

void Log::setMinimumLevel(LogLevel level) { minLevel().store(static_cast<int>(level), std::memory_order_relaxed); }

LogLevel Log::minimumLevel() { return static_cast<LogLevel>(minLevel().load(std::memory_order_relaxed)); }

void Log::setSink(Sink sink) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    sinkSlot() = std::move(sink);
}

}  // namespace engine
