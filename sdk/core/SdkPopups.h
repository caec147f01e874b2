#pragma once
// The resources of the session manager's ready-made popups, built in code: the rating prompt, the
// no-connection warning, the update prompt and the notice that purchases are not supported. Each root
// stretches over its parent and dims what lies below; its first child is the panel, which a tablet-shaped
// screen scales down.
namespace engine {
class ResourceRegistry;
}

namespace mygame::sdk {

inline constexpr const char* kPopupNotSupportIAPPath = "Popup/PopupNotSupportIAP";

// Registers "Popup/PopupRate", "Popup/PopupNotConnection", "Popup/PopupUpdate" and
// "Popup/PopupNotSupportIAP". The update prompt's root is built hidden: it shows only after its version
// test.
void registerSdkPopups(engine::ResourceRegistry& resources);

}  // namespace mygame::sdk
