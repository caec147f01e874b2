#pragma once
// A phase button of the home screen: the phase's background, icon, name and sticker; a tap opens the
// phase on the in-game screen.
#include "game/QuilbetSO.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

class QuilbetBtn : public engine::Component {
public:
    engine::Weak<engine::Image> iconBg;
    engine::Weak<engine::Image> iconQuilbet;
    engine::Weak<engine::Text> nameQuil;
    engine::Weak<engine::Image> iconSticker;
    QuilbetSOPtr quilbetSO;
    engine::Weak<engine::Button> button;  // the button on this object

    // Stores the phase, binds this object's button to OnClick (once) and shows the phase's look; the
    // sticker image is hidden when the phase has none.
    void Initialize(QuilbetSOPtr phase);
    // Logs "choose_phase_{id}", plays the click, shows the in-game screen and opens the phase there.
    void OnClick();

private:
    bool bound_ = false;
};
