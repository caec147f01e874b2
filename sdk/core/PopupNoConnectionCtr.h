#pragma once
// The no-connection warning: a title and a message over the whole parent, with a close button. Texts
// shorter than 6 characters are replaced by the warning's own. Main thread only.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace engine {
class Text;
}

namespace mygame::sdk {

class PopupNoConnectionCtr : public engine::Component {
public:
    static constexpr const char* kResourcePath = "Popup/PopupNotConnection";
    static constexpr const char* kDefaultTitle = "Warning!";
    static constexpr const char* kDefaultMessage =
        "Can't load new levels from server. Please check the connection and try again";

    // Stretches the warning over its parent and shows `ti` and `msg`, or the defaults for short texts.
    void show(const std::string& ti, const std::string& msg);
    void onClose();

    engine::Weak<engine::Text> title;
    engine::Weak<engine::Text> msgtxt;
};

}  // namespace mygame::sdk
