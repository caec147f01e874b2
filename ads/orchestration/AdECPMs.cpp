/*
 * Parses id lists into a waterfall without duplicates and copies waterfalls between placements,
 * where a copy keeps ids and indices but drops load state and times.
 */
#include "ads/orchestration/AdECPMs.h"

namespace mygame::sdk {

void AdECPMItem::coppyFrom(const AdECPMItem& other) {
    adsId = other.adsId;
    isLoaded = other.isLoaded;
    timeShow = other.timeShow;
    time4Count = other.time4Count;
    countTimeShow = other.countTimeShow;
}

void AdECPMs::listFromDstring(std::string_view ids) {
    size_t start = 0;
    while (start <= ids.size()) {
        size_t end = ids.find(';', start);
        if (end == std::string_view::npos) end = ids.size();
        const std::string_view id = ids.substr(start, end - start);
        if (id.size() > 3 && !isContain(id)) list.emplace_back(std::string(id));
        // The last piece ends at the text's size, so start becomes size + 1 and the loop stops.
        // For example "abcd;;efgh" gives "abcd", an empty piece that the length test skips, then
        // "efgh".
        start = end + 1;
    }
}

void AdECPMs::coppyIdSFrom(const AdECPMs& other) {
    // Built aside first, so that copying a waterfall onto itself resets its units instead of emptying it.
    std::vector<AdECPMItem> fresh;
    fresh.reserve(other.list.size());
    for (const AdECPMItem& item : other.list) fresh.emplace_back(item.adsId);
    idxHighPriority = other.idxHighPriority;
    idxCurrEcpm = other.idxCurrEcpm;
    list = std::move(fresh);
}

bool AdECPMs::isContain(std::string_view id) const {
    for (const AdECPMItem& item : list)
        if (item.adsId == id) return true;
    return false;
}

}  // namespace mygame::sdk
