#include "platform/engine/Log.h"

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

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

// Whether a byte would break the one-line form of a log line: C0 controls and DEL.
bool isControl(char c) {
    const auto b = static_cast<unsigned char>(c);
    return b < 0x20 || b == 0x7F;
}

// `message` with its control characters as \n, \r, \t or \xNN.
std::string escapeControls(std::string_view message) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(message.size() + 8);
    for (const char c : message) {
        if (!isControl(c)) {
            out += c;
            continue;
        }
        switch (c) {
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default: {
                const auto b = static_cast<unsigned char>(c);
                out += "\\x";
                out += kHex[b >> 4];
                out += kHex[b & 15];
            }
        }
    }
    return out;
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

void Log::write(LogLevel level, std::string_view text) {
    if (static_cast<int>(level) < minLevel().load(std::memory_order_relaxed)) return;
    // Messages carry texts from outside (conversion values, remote values, file contents): a line feed
    // among them must not start a forged line of its own, so every sink gets one line per call.
    std::string escaped;
    std::string_view message = text;
    for (const char c : text)
        if (isControl(c)) {
            escaped = escapeControls(text);
            message = escaped;
            break;
        }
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
