// The interval-list readers on any text: one entry (IntervalLevelShowfull) and the interstitial and
// collapsible lists of the ad configuration. Only valid entries are kept; a list written with
// listIntervaltoString reads back to the same list; and the collapsible list, stored by a banner save
// and loaded into a fresh record from the settings store, comes back the same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/support/FuzzWorld.h"
#include "sdk/config/IntervalLevelShowfull.h"
#include "sdk/config/ObjectAdsCf.h"

namespace {

using fuzzing_support::check;
using mygame::sdk::IntervalLevelShowfull;
using mygame::sdk::ObjectAdsCf;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing_support::FuzzWorld::get();
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const IntervalLevelShowfull one(text);
    if (one.deltal4Show >= 0) check(one.startlevel < one.endLevel, "a valid entry starts below its end", size);

    ObjectAdsCf cf("us", "default");
    cf.parserIntervalnumoverShow(text, true);
    for (const IntervalLevelShowfull& entry : cf.fullListIntervalShow)
        check(entry.deltal4Show >= 0 && entry.startlevel < entry.endLevel, "only valid entries are kept", size);
    const std::string written = ObjectAdsCf::listIntervaltoString(cf.fullListIntervalShow);
    ObjectAdsCf reread("us", "default");
    reread.parserIntervalnumoverShow(written, true);
    check(reread.fullListIntervalShow == cf.fullListIntervalShow, "a written interval list reads back", size);

    // The collapsible list goes through the settings store: saved from the parsed list, loaded as text.
    cf.clIntervalnumover = std::string(text);
    cf.parserIntervalnumoverShow(text, false);
    cf.saveBNConfig();
    ObjectAdsCf loaded("us", "default");
    loaded.loadFromPlayerPrefs();
    check(loaded.clListIntervalShow == cf.clListIntervalShow, "a stored collapsible list loads back", size);
    return 0;
}
