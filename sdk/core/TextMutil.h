#pragma once
// A localised label: placed beside a text element, it sets the element's text from the current
// language's table by its key. The element's current text is the default, so a label whose key has no
// translation keeps what it shows. Main thread only.
#include <string>

#include "platform/engine/Component.h"
#include "sdk/core/MutilLanguage.h"

namespace mygame::sdk {

class TextMutil : public engine::Component {
public:
    ~TextMutil() override;

    std::string key;
    TypeText typeText = TypeText::Text_UI;
    StateCapText stateCap = StateCapText::None;
    FormatText stateFormat = FormatText::None;
    std::string objectFormat;
    bool setOnStart = true;
    bool setOnAwake = false;
    bool isView = true;  // while the component is enabled

    void awake() override;
    void start() override;
    void onEnable() override { isView = true; }
    void onDisable() override { isView = false; }
    void onDestroy() override;

    // Sets the element's text; false when the key is empty, the kind is not Text_UI, there is no text
    // element beside it, or setting failed (logged "mysdk: ex=...").
    bool setText();
    // Stores the key first.
    bool setText(const std::string& newKey);
    void Initialized(bool isSetStart, bool isSetAwake);

private:
    void leaveList();
    bool listed_ = false;
};

}  // namespace mygame::sdk
