#include "platform/android/host/AdViews.h"

namespace android::host {

// Nothing is drawn yet: no view is ever put up.
uint64_t AdViews::show(AdViewSpec, AdViewHandlers) { return 0; }

void AdViews::hide(uint64_t) {}

std::vector<AdViewState> AdViews::views() { return {}; }

}  // namespace android::host
