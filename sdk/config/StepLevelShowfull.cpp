/*
 * Parses one level-range entry, taking the two levels first and then handing the third item to the
 * step-list reader, which fills both lists.
 */
#include "sdk/config/StepLevelShowfull.h"

#include <string>

#include "platform/engine/Log.h"
#include "sdk/config/ConfigText.h"

namespace mygame::sdk {

StepLevelShowfull::StepLevelShowfull(std::string_view data) { fromStringData(data); }

void StepLevelShowfull::fromStringData(std::string_view data) {
    fullStepShowCircle.clear();
    fullStepShowRe.clear();
    const auto items = configtext::split(data, ';');
    if (items.size() != 3) return;
    // From "5;10;cir:3#re:0" this takes 5 and 10. With "5;x;cir:3#re:0" startlevel becomes 5,
    // endLevel keeps its value and the return leaves both lists empty.
    for (int i = 0; i < 2; ++i) {
        const auto level = configtext::parseInt32(items[i]);
        if (!level) {
            engine::Log::debug("mysdk: StepLevelShowfull fromStringData ex=not an integer: '" + std::string(items[i]) +
                               "'");
            return;
        }
        (i == 0 ? startlevel : endLevel) = *level;
    }
    parSerStepFull(items[2]);
}

void StepLevelShowfull::parSerStepFull(std::string_view step) {
    if (step.empty()) return;
    engine::Log::debug("mysdk: StepLevelShowfull fromStringData data=" + std::string(step));
    configtext::readStepList(step, fullStepShowCircle, fullStepShowRe);
}

}  // namespace mygame::sdk
