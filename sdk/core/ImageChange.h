#pragma once
// Switches the picture of its object among a list of sprites, for a world sprite (ChangeImage) or a UI
// image (ChangeImageUI), optionally together with the switchers of its direct children; tints its
// object's sprite and those of its direct children; and blinks between the first two sprites. Screens
// place it on their objects and call it from buttons. Main thread only.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/Geometry.h"
#include "platform/engine/ui/Sprite.h"

namespace engine {
class Image;
class SpriteRenderer;
}

namespace mygame::sdk {

class ImageChange : public engine::Component {
public:
    void awake() override;

    // Shows listSprite[index] on the sprite renderer (an index past the end selects the last sprite)
    // and reports the index used. Nothing happens without a renderer, with an empty list or a negative
    // index.
    void ChangeImage(int32_t index);
    // Shows listSprite[ind] on the UI image (resized to the sprite's own size with navetiveSize) and
    // reports ind; an empty entry hides the image. Nothing happens without an image or for an index
    // outside the list.
    void ChangeImageUI(int32_t ind, bool navetiveSize);
    // The same switch (UI: ChangeImageUI without resizing, else ChangeImage) on this object and then on
    // the switcher of every direct child that has one, in child order.
    void ChangeAll(int32_t index, bool UI);
    // Tints the sprite renderer of this object and of every direct child that has one.
    void SetColorAll(engine::Color color);
    void SetDefautColor();  // opaque white
    // The blink: sprite 1, then sprite 0 0.3 s later, then sprite 1 again, and so on in game time.
    void Fade();
    void FadeIn();
    void FadeOut();
    // Cancels every pending delayed call of the component: the blink stops on the sprite shown last.
    void StopFade();

    static constexpr double kBlinkSeconds = 0.3;

    std::vector<engine::SpritePtr> listSprite;
    std::function<void(int32_t)> changeCallBack;
    engine::Weak<engine::SpriteRenderer> mSpriteRenderer;
    engine::Weak<engine::Image> tmp;
};

}  // namespace mygame::sdk
