// The engine's log writes one line per call: control characters in a message (a line feed inside a
// conversion value, a terminal escape in a file name) are escaped, so a message cannot forge a line.
#include "platform/engine/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/TestWorld.h"

namespace {

TEST(LogTest, ControlCharactersInAMessageAreEscapedForEverySink) {
    struct Case {
        const char* name;
        std::string message;
        std::string line;
    };
    const Case cases[] = {
        {"a forged line", "value=x\n[error] forged", "value=x\\n[error] forged"},
        {"carriage return and tab", "a\rb\tc", "a\\rb\\tc"},
        {"other C0 controls, NUL included", std::string("\x01\x1b[31m", 6) + std::string(1, '\0'),
         "\\x01\\x1b[31m\\x00"},
        {"DEL", "a\x7f", "a\\x7f"},
        {"no controls: as written", "plain \\n \"q\" caf\xC3\xA9", "plain \\n \"q\" caf\xC3\xA9"},
    };
    testing_support::LogCapture capture;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        capture.clear();
        engine::Log::warning(c.message);
        const auto lines = capture.lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].level, engine::LogLevel::Warning);
        EXPECT_EQ(lines[0].text, c.line);
    }
}

TEST(LogTest, TheDefaultSinkWritesOneLinePerCall) {
    engine::Log::setSink({});
    engine::Log::setMinimumLevel(engine::LogLevel::Debug);
    testing::internal::CaptureStderr();
    engine::Log::debug("media_source=x\n[error] forged\r\n");
    engine::Log::error("second");
    const std::string written = testing::internal::GetCapturedStderr();
    EXPECT_EQ(written, "[debug] media_source=x\\n[error] forged\\r\\n\n[error] second\n");
}

}  // namespace
