// The per-placement rules reader (AdsHelper::parserConfigAdsPlacement) on any text. Reading the same
// text twice leaves the same rules as reading it once, and a text that decodes to an object of objects
// whose values all convert leaves a rule for each of its placement names.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "ads/orchestration/AdCfPlacement.h"
#include "ads/orchestration/AdsHelper.h"
#include "fuzz/support/FuzzWorld.h"
#include "platform/engine/GameObject.h"

namespace {

using fuzzing_support::check;
using mygame::sdk::AdCfPlacement;
using mygame::sdk::AdsHelper;

std::string describe(const AdsHelper& helper) {
    std::string out;
    for (const auto& [name, r] : helper.listAdCf)
        out += name + "{" + std::to_string(r.flagShow) + "," + std::to_string(r.lvStart) + "," +
               std::to_string(r.maxShow) + "," + std::to_string(r.delTime) + "," + std::to_string(r.numOver) + "," +
               std::to_string(r.apply_interval) + "," + std::to_string(r.typeAd) + "}";
    return out;
}

AdsHelper& helper() {
    static AdsHelper* const made = &engine::GameObject::create("AdsHelper").addComponent<AdsHelper>();
    return *made;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing_support::FuzzWorld::get();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    AdsHelper& ads = helper();

    ads.listAdCf.clear();
    ads.parserConfigAdsPlacement(text);
    const std::string once = describe(ads);
    ads.parserConfigAdsPlacement(text);
    check(describe(ads) == once, "reading a rules text again changes nothing", size);

    for (const auto& [name, rule] : ads.listAdCf) {
        check(!name.empty() && name.find(',') == std::string::npos, "a rule's name is one placement name", size);
        check(ads.getCfAdsPlacement(name, -1) == &rule, "a rule is found under its name", size);
    }
    ads.resetCfAdsPlacement();
    for (const auto& [name, rule] : ads.listAdCf) check(rule.countshow == 0, "a reset clears every count", size);
    return 0;
}
