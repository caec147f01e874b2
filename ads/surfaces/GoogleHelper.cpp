/*
 * Keeps the Google helper reachable through a slot held by the engine, limits its pool to a single
 * board in use, and parses its placement list. onAwake sets up the pool and then publishes the
 * helper in the slot, which Instance reads and onDestroy clears. onStart fills listIds from the
 * stored setting or its default.
 */
#include "ads/surfaces/GoogleHelper.h"

#include "platform/engine/Engine.h"
#include "sdk/core/PlayerPrefsBase.h"
#include "platform/sdks/inscene/InSceneAdLibrary.h"

namespace mygame::sdk {

namespace {

struct GoogleHelperSlot {
    engine::Weak<GoogleHelper> instance;
};

}  // namespace

GoogleHelper::GoogleHelper()
    : InSceneNetworkHelper("google", std::string(vendor::inscene::kGoogleNetwork)),
      guard_({"google", "Google_onclick", 0x10, "adcv google onclickGoogle Google_onclick="}) {
    TypeAdCanvas = AdCanvasType::Google;
}

GoogleHelper* GoogleHelper::Instance() {
    engine::Engine* e = engine::Engine::current();
    if (!e) return nullptr;
    const GoogleHelperSlot* slot = e->subsystems().find<GoogleHelperSlot>();
    return slot ? slot->instance.get() : nullptr;
}

void GoogleHelper::onAwake() {
    setUpPool();
    engine::Engine::get().subsystem<GoogleHelperSlot>().instance = engine::Weak<GoogleHelper>(this);
}

// The slot is cleared only while it still names this helper, so one that registered later stays
// reachable.
void GoogleHelper::onDestroy() {
    if (engine::Engine* e = engine::Engine::current())
        if (GoogleHelperSlot* slot = e->subsystems().find<GoogleHelperSlot>(); slot && slot->instance.get() == this)
            slot->instance = {};
}

void GoogleHelper::onStart() { initListIds(PlayerPrefsBase::Instance().getString(kListKey, kListDefault)); }

BaseAdCanvas::PoolRules GoogleHelper::poolRules() const {
    PoolRules rules;
    rules.defaultPlacement = "cvgg_default";
    // Requests of every shape share the Size6x5 pool, so with the limit of 1 a second request is
    // refused while the first board is out, even for another shape.
    rules.poolUnder6x5 = true;
    rules.useLimit = 1;
    rules.alwaysFace = true;
    return rules;
}

// Groups split at '#' and ids at ';', so "a;b#c" gives the records {a, b} and {c}. Empty pieces
// are kept: an empty string yields one record holding one empty id.
void GoogleHelper::initListIds(std::string_view slist) {
    listIds.clear();
    size_t from = 0;
    while (true) {
        const size_t end = slist.find('#', from);
        const std::string_view group = slist.substr(from, end == std::string_view::npos ? std::string_view::npos : end - from);
        GooglePlacementId record;
        size_t at = 0;
        while (true) {
            const size_t semi = group.find(';', at);
            record.ids.emplace_back(group.substr(at, semi == std::string_view::npos ? std::string_view::npos : semi - at));
            if (semi == std::string_view::npos) break;
            at = semi + 1;
        }
        listIds.push_back(std::move(record));
        if (end == std::string_view::npos) break;
        from = end + 1;
    }
}

}  // namespace mygame::sdk
