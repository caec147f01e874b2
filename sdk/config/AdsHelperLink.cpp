/*
 * Keeps one status reader in a function-local static, built on first use. An empty reader means no
 * orchestrator and is tested before the call, since calling an empty std::function throws.
 */
#include "sdk/config/AdsHelperLink.h"

#include <utility>

namespace mygame::sdk {

namespace {

AdsHelperLink::StatusReader& reader() {
    static AdsHelperLink::StatusReader current;
    return current;
}

}  // namespace

void AdsHelperLink::attach(StatusReader statusLogicIron) { reader() = std::move(statusLogicIron); }
void AdsHelperLink::detach() { reader() = nullptr; }
bool AdsHelperLink::orchestratorExists() { return static_cast<bool>(reader()); }

std::optional<int32_t> AdsHelperLink::statusLogicIron() {
    if (!reader()) return std::nullopt;
    return reader()();
}

}  // namespace mygame::sdk
