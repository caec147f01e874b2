// The step-list readers of the ad configuration on any text: the circle and repeat lists of banners,
// interstitials, rewarded and second-line interstitials (with the Russian rewrite when the first byte
// asks for the "ru" record), the native and exclusion key lists, and the level-step list with its
// entries. Reading a text twice must give the same lists, and a level-step lookup must answer an entry
// whose range holds the level asked for.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/support/FuzzWorld.h"
#include "sdk/config/AdsHelperLink.h"
#include "sdk/config/ObjectAdsCf.h"
#include "sdk/config/StepLevelShowfull.h"

namespace {

using fuzzing_support::check;
using mygame::sdk::ObjectAdsCf;
using mygame::sdk::StepLevelShowfull;

void readAll(ObjectAdsCf& cf, std::string_view text) {
    cf.parSerStepBN(text);
    cf.parSerStepFull(text);
    cf.parSerStepGift(text);
    cf.parSerStepFull2(text);
    cf.parSerStepNative(text);
    cf.parSerExcluseFull(text);
    cf.parserFullStepLevelShow(text);
}

bool sameLists(const ObjectAdsCf& a, const ObjectAdsCf& b) {
    if (a.fullListStepLevelShow.size() != b.fullListStepLevelShow.size()) return false;
    for (std::size_t i = 0; i < a.fullListStepLevelShow.size(); ++i) {
        const StepLevelShowfull& x = a.fullListStepLevelShow[i];
        const StepLevelShowfull& y = b.fullListStepLevelShow[i];
        if (x.startlevel != y.startlevel || x.endLevel != y.endLevel || x.fullStepShowCircle != y.fullStepShowCircle ||
            x.fullStepShowRe != y.fullStepShowRe)
            return false;
    }
    return a.bnStepShowCircle == b.bnStepShowCircle && a.bnStepShowRe == b.bnStepShowRe &&
           a.fullStepShowCircle == b.fullStepShowCircle && a.fullStepShowRe == b.fullStepShowRe &&
           a.giftStepShowCircle == b.giftStepShowCircle && a.giftStepShowRe == b.giftStepShowRe &&
           a.full2StepShowCircle == b.full2StepShowCircle && a.full2StepShowRe == b.full2StepShowRe &&
           a.nativeStepShow == b.nativeStepShow && a.fullExcluseShowRunning == b.fullExcluseShowRunning;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing_support::FuzzWorld::get();
    // The Russian rewrite runs only while an orchestrator with ironSource logic 1 is attached.
    static const bool attached = [] {
        mygame::sdk::AdsHelperLink::attach([] { return 1; });
        return true;
    }();
    (void)attached;
    if (size == 0) return 0;
    const bool russian = (data[0] & 1) != 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

    ObjectAdsCf first(russian ? "ru" : "us", "default");
    readAll(first, text);
    ObjectAdsCf second(russian ? "ru" : "us", "default");
    readAll(second, text);
    readAll(second, text);
    check(sameLists(first, second), "reading a step text again gives the same lists", size);

    const StepLevelShowfull entry(text);
    if (!first.fullListStepLevelShow.empty() && text.find('&') == std::string_view::npos) {
        const StepLevelShowfull& only = first.fullListStepLevelShow.front();
        check(only.startlevel == entry.startlevel && only.endLevel == entry.endLevel &&
                  only.fullStepShowCircle == entry.fullStepShowCircle && only.fullStepShowRe == entry.fullStepShowRe,
              "a one-entry level-step list holds that entry", size);
    }
    for (const StepLevelShowfull& level : first.fullListStepLevelShow) {
        for (const std::int32_t lv : {level.startlevel, level.endLevel}) {
            const auto found = first.GetStepLevelShowfull(lv);
            if (level.startlevel <= level.endLevel)
                check(found.has_value(), "a level inside an entry's range finds an entry", size);
            if (found) check(found->startlevel <= lv && lv <= found->endLevel, "the entry found holds the level", size);
        }
    }
    return 0;
}
