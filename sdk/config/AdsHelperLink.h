#pragma once
// What the ad configuration reads of the ad orchestrator: whether its instance exists, and its
// ironSource logic status (`statusLogicIron`). The orchestrator attaches a reader of that status when
// its instance is made and detaches it when the instance goes. With no reader attached the answer is
// "no orchestrator": step lists are never given the Russian rewrite, and a load keeps the app-open
// type's current value as its default. Main thread only.
#include <cstdint>
#include <functional>
#include <optional>

namespace mygame::sdk {

class AdsHelperLink {
public:
    using StatusReader = std::function<int32_t()>;

    static void attach(StatusReader statusLogicIron);
    static void detach();

    static bool orchestratorExists();
    // The orchestrator's statusLogicIron; nullopt when there is no orchestrator instance.
    static std::optional<int32_t> statusLogicIron();
};

}  // namespace mygame::sdk
