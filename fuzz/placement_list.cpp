// The adapters' placement-list text on any input: entries "names,priority,ids" separated by "#",
// applied to a placement table first as new records, then again with isReplaceIds after some records
// were marked loading or loaded, as a list update does. After every entry each record sits under its
// own name and holds each unit id once, every id longer than 3 characters; an entry refused for its
// priority leaves the table as it was; and an update keeps a loading record pointing at its unit and
// keeps every loaded unit loaded.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "ads/orchestration/AdECPMs.h"
#include "ads/orchestration/AdPlacementFull.h"
#include "ads/orchestration/AdsBase.h"
#include "fuzz/support/FuzzWorld.h"

namespace {

using fuzzing_support::check;
using mygame::sdk::AdECPMs;
using mygame::sdk::AdPlacementFormatError;
using mygame::sdk::AdPlacementFull;
using mygame::sdk::AdPlacementTable;
using mygame::sdk::AdsBase;
using Table = AdPlacementTable<AdPlacementFull>;

std::string describe(const Table& table) {
    std::string out;
    for (const auto& record : table.records()) {
        out += record->placement + "{" + std::to_string(record->adECPM.idxHighPriority) + "/" +
               std::to_string(record->adECPM.idxCurrEcpm) + ":";
        for (const auto& unit : record->adECPM.list) out += " " + unit.adsId + (unit.isLoaded ? "+" : "");
        out += "}";
    }
    return out;
}

void checkTable(const Table& table, std::size_t size) {
    for (const auto& record : table.records()) {
        check(table.find(record->placement) == record.get(), "a record sits under its own name", size);
        std::set<std::string_view> ids;
        for (const auto& unit : record->adECPM.list) {
            check(unit.adsId.size() > 3, "a unit id is longer than 3 characters", size);
            check(ids.insert(unit.adsId).second, "a waterfall holds a unit id once", size);
        }
    }
}

void applyList(Table& table, std::string_view list, bool isReplaceIds, std::size_t size) {
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find('#', start);
        if (end == std::string_view::npos) end = list.size();
        const std::string before = describe(table);
        try {
            AdsBase::addAdPlacement(table, list.substr(start, end - start), isReplaceIds);
        } catch (const AdPlacementFormatError&) {
            check(describe(table) == before, "a refused entry leaves the table as it was", size);
        }
        checkTable(table, size);
        start = end + 1;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing_support::FuzzWorld::get();
    if (size == 0) return 0;
    // The first byte marks records and units as loading or loaded between the two passes.
    const std::uint8_t marks = data[0];
    const std::string_view list(reinterpret_cast<const char*>(data) + 1, size - 1);

    Table table;
    applyList(table, list, false, size);

    struct Held {
        const AdPlacementFull* record;
        std::string unit;
    };
    std::vector<Held> held;
    std::size_t loadedUnits = 0;
    std::size_t n = 0;
    for (const auto& record : table.records()) {
        const unsigned bit = static_cast<unsigned>(n++ % 8);
        AdECPMs& waterfall = record->adECPM;
        if (waterfall.list.empty()) continue;
        if ((marks >> bit) & 1u) {
            record->isLoading = true;
            waterfall.idxCurrEcpm = static_cast<std::int32_t>((marks + n) % waterfall.list.size());
            held.push_back({record.get(), waterfall.list[static_cast<std::size_t>(waterfall.idxCurrEcpm)].adsId});
        }
        if (((marks >> ((bit + 1) % 8)) & 1u) != 0) {
            waterfall.list.back().isLoaded = true;
            ++loadedUnits;
        }
    }

    applyList(table, list, true, size);
    for (const Held& h : held) {
        const AdECPMs& waterfall = h.record->adECPM;
        check(waterfall.idxCurrEcpm >= 0 && static_cast<std::size_t>(waterfall.idxCurrEcpm) < waterfall.list.size() &&
                  waterfall.list[static_cast<std::size_t>(waterfall.idxCurrEcpm)].adsId == h.unit,
              "an update keeps a loading record on its unit", size);
    }
    std::size_t stillLoaded = 0;
    for (const auto& record : table.records())
        for (const auto& unit : record->adECPM.list) stillLoaded += unit.isLoaded ? 1 : 0;
    check(stillLoaded == loadedUnits, "an update keeps every loaded unit loaded", size);

    // Copying a waterfall's ids onto itself resets its units and keeps them all.
    for (const auto& record : table.records()) {
        AdECPMs& waterfall = record->adECPM;
        const std::size_t units = waterfall.list.size();
        waterfall.coppyIdSFrom(waterfall);
        check(waterfall.list.size() == units, "a waterfall copied onto itself keeps its units", size);
        for (const auto& unit : waterfall.list) check(!unit.isLoaded, "copied units start unloaded", size);
    }
    return 0;
}
