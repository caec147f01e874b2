/*
 * Walks a table of settings and, for each row, fetches the remote text, parses it strictly and
 * writes the number under the row's stored key. Rows are independent: a rejected one is skipped
 * and the loop goes on, so one bad value does not hold back the others.
 */
#include "game/FIRParserOtherConfig.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/Log.h"
#include "platform/engine/SettingsStore.h"
#include "sdk/config/FIRhelper.h"

namespace {

struct Row {
    const char* remote;
    const char* stored;
    int32_t minimum;
};

// The music level has no floor, so zero and negative numbers are stored too; the interval row
// refuses 0.
constexpr Row kRows[] = {
    {"cf_level_playmusic", "key_config_bgmusic_level", std::numeric_limits<int32_t>::min()},
    {"cf_time_adsfull_ingame", "cf_time_adsfull_ingame", 1},
};

std::optional<int32_t> toInt32(std::string_view text) {
    int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Parsing must use up the whole text: "12s" stops before the end and 3000000000 does not fit,
    // so both give nullopt.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

}  // namespace

void FIRParserOtherConfig::parserInGameConfig() {
    for (const Row& row : kRows) {
        const std::string text = mygame::sdk::FIRhelper::FirConfigGet(row.remote, "");
        if (text.empty()) continue;
        const auto value = toInt32(text);
        if (!value) {
            engine::Log::warning(std::string("FIRParserOtherConfig: ") + row.remote + " '" + text +
                                 "' is not a 32-bit integer, not stored");
            continue;
        }
        if (*value < row.minimum) {
            engine::Log::warning(std::string("FIRParserOtherConfig: ") + row.remote + " " + text + " is below " +
                                 std::to_string(row.minimum) + ", not stored");
            continue;
        }
        engine::PlayerPrefs::setInt(row.stored, *value);
    }
}
