/*
 * Shows one entry of listSprite at a time, on a sprite renderer or a UI image held by weak
 * references, and reports completed switches through changeCallBack. ChangeAll and SetColorAll
 * repeat the work on direct children, not on deeper ones. The blink has no state of its own:
 * FadeIn and FadeOut each schedule the other until StopFade cancels the pending call.
 */
#include "sdk/core/ImageChange.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/SpriteRenderer.h"

namespace mygame::sdk {

// A reference that is already set is kept. ChangeImage and SetColorAll do no lookup themselves, so
// without this step they would find no renderer.
void ImageChange::awake() {
    if (!tmp.get()) tmp = gameObject().getComponent<engine::Image>();
    if (!mSpriteRenderer.get()) mSpriteRenderer = gameObject().getComponent<engine::SpriteRenderer>();
}

void ImageChange::ChangeImage(int32_t index) {
    engine::SpriteRenderer* renderer = mSpriteRenderer.get();
    if (!renderer || listSprite.empty() || index < 0) return;
    const auto last = static_cast<int32_t>(listSprite.size()) - 1;
    // With three sprites, index 7 becomes 2, and the callback receives 2 as well.
    if (index > last) index = last;
    renderer->setSprite(listSprite[static_cast<size_t>(index)]);
    if (changeCallBack) changeCallBack(index);
}

void ImageChange::ChangeImageUI(int32_t ind, bool navetiveSize) {
    // Looked up again when the reference is empty, so the UI switch does not depend on awake
    // having found the image.
    if (!tmp.get()) tmp = gameObject().getComponent<engine::Image>();
    engine::Image* image = tmp.get();
    if (!image || ind < 0 || ind >= static_cast<int32_t>(listSprite.size())) return;
    const engine::SpritePtr& sprite = listSprite[static_cast<size_t>(ind)];
    if (!sprite) {
        // An empty entry hides the image and ends here, without a callback. The next switch to a
        // real sprite enables it again.
        image->setEnabled(false);
        return;
    }
    image->setEnabled(true);
    image->setSprite(sprite);
    if (changeCallBack) changeCallBack(ind);
    if (navetiveSize) image->setNativeSize();
}

void ImageChange::ChangeAll(int32_t index, bool UI) {
    // Each switcher applies the index to its own list. With index 2 and a child of two sprites,
    // ChangeImage shows that child's last one, while ChangeImageUI leaves the child as it was.
    auto apply = [&](ImageChange& change) {
        if (UI) change.ChangeImageUI(index, false);
        else change.ChangeImage(index);
    };
    apply(*this);
    for (engine::GameObject* child : gameObject().children()) {
        if (ImageChange* change = child->getComponent<ImageChange>()) apply(*change);
    }
}

void ImageChange::SetColorAll(engine::Color color) {
    if (engine::SpriteRenderer* renderer = mSpriteRenderer.get()) renderer->setColor(color);
    for (engine::GameObject* child : gameObject().children()) {
        // Reads the renderer from the child directly, so a child without an ImageChange is tinted
        // too.
        if (auto* renderer = child->getComponent<engine::SpriteRenderer>()) renderer->setColor(color);
    }
}

void ImageChange::SetDefautColor() { SetColorAll(engine::Color::white()); }

void ImageChange::Fade() { FadeIn(); }

void ImageChange::FadeIn() {
    ChangeImage(1);
    // A full cycle lasts 0.6 s, and changeCallBack runs at every switch. With a single sprite,
    // index 1 is clamped to 0 and the picture stays the same.
    invoke("FadeOut", kBlinkSeconds, [this] { FadeOut(); });
}

void ImageChange::FadeOut() {
    ChangeImage(0);
    invoke("FadeIn", kBlinkSeconds, [this] { FadeIn(); });
}

void ImageChange::StopFade() { cancelInvoke(); }

}  // namespace mygame::sdk
