#pragma once
// The ad preview panel: mock ads for a development machine, where no ad network runs. It shows a mock
// interstitial, a mock rewarded ad and a mock rectangle banner, and carries the loading overlay. Placed
// with the ad manager in the first scene; nothing in the system calls it (development tooling). Main
// thread only.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class Text;
}

namespace mygame::sdk {

enum class AD_BANNER_POS : int32_t;
class LoadingAdsCtr;

// The mock interstitial's parts, laid out in the scene; no behaviour of its own.
class FullEditorCtr : public engine::Component {
public:
    engine::Weak<engine::Button> bt;
    engine::Weak<engine::Image> img;
    engine::Weak<engine::Text> txt;
};

// The mock rewarded ad's label; no behaviour of its own.
class GiftEditorCtr : public engine::Component {
public:
    engine::Weak<engine::Text> txt;
};

class AdsEditorCtr : public engine::Component {
public:
    static constexpr const char* kEventSystemName = "EventSystem";

    // Builds the panel under `parent`: an unscaled canvas (its units are screen pixels) holding the hidden
    // panel root with the mock interstitial, the mock rewarded ad and the mock rectangle, the hidden loading
    // overlay in a layer of its own, and an inactive event system.
    static AdsEditorCtr& create(engine::GameObject& parent);

    // When the scene has no UI event system, activates the child object named "EventSystem".
    void start() override;

    void loadFullEditor() {}
    void showFullEditor();
    void loadGiftEditor();
    void showGiftEditor();
    // Shows the mock rectangle, (dpi x 1.5 x 300 / 160) by (dpi x 1.5 x 250 / 160) pixels, hanging from its
    // top edge for TOP and standing on its bottom edge otherwise, at (screen width x dxCenter, screen
    // height x dyVertical) from that anchor. `width` and `maxH` are not needed.
    void showRect(AD_BANNER_POS location, float width, int maxH, float dxCenter, float dyVertical);
    void hideRect();

    engine::Weak<engine::GameObject> adsEditor;
    engine::Weak<FullEditorCtr> fullEditor;
    engine::Weak<GiftEditorCtr> giftEditor;
    engine::Weak<LoadingAdsCtr> loadingAdsCtr;
    engine::Weak<engine::RectTransform> rectEditor;

    bool isFullEditorLoaded = false;
    bool isFullEditorLoading = false;
    bool isGiftEditorLoaded = false;
    bool isGiftEditorLoading = false;
};

}  // namespace mygame::sdk
