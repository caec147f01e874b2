#pragma once
// The engine's log: three levels and one replaceable sink, one line per call. Safe to call from any
// thread.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug = 0, Warning = 1, Error = 2 };

const char* toString(LogLevel level);
// Parses "debug", "warning" or "error"; answers false for anything else.
bool parseLogLevel(std::string_view text, LogLevel& out);

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void debug(std::string_view message) { write(LogLevel::Debug, message); }
    static void warning(std::string_view message) { write(LogLevel::Warning, message); }
    static void error(std::string_view message) { write(LogLevel::Error, message); }
    // Every sink gets the message on one line: its control characters (C0 and DEL) escaped as \n, \r,
    // \t or \xNN; other bytes, backslashes included, as they are.
    static void write(LogLevel level, std::string_view message);

    // Lines below this level are dropped before they reach the sink.
    static void setMinimumLevel(LogLevel level);
    static LogLevel minimumLevel();

    // Replaces the sink; an empty function restores the default sink (stderr).
    static void setSink(Sink sink);
};

}  // namespace engine
