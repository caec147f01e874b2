// The more-games record reader (MoreGameOb::fromString) on any text. A record that reads writes a text
// (ToString) that reads into a fresh record as the very same record; a text that does not read leaves
// the record untouched.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/support/FuzzWorld.h"
#include "sdk/services/MoreGameOb.h"

namespace {

using fuzzing_support::check;

bool same(const MoreGameOb& a, const MoreGameOb& b) {
    return a.gameName == b.gameName && a.icon == b.icon && a.gameId == b.gameId && a.playOnClient == b.playOnClient &&
           a.isStatic == b.isStatic && a.playAbleAds == b.playAbleAds && a.linkStore == b.linkStore;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing_support::FuzzWorld::get();
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    MoreGameOb record;
    record.gameName = "kept";
    const MoreGameOb before = record;
    if (!record.fromString(text)) {
        check(same(record, before), "a text that does not read leaves the record as it was", size);
        return 0;
    }
    const std::string written = record.ToString();
    check(written.find(';') == std::string::npos, "a written record never splits the stored list", size);
    MoreGameOb reread;
    reread.gameName = "kept";
    check(reread.fromString(written), "a written record reads", size);
    check(same(reread, record), "a written record reads back as itself", size);
    check(reread.ToString() == written, "writing a re-read record gives the same text", size);
    return 0;
}
