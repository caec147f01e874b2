#pragma once
// The promoted-game button: the icon of one of the maker's games (a placeholder while it loads, then the
// game's frames animated when it has more than one) that opens the game when clicked. The game record is
// shared with the remote-configuration front (its current pick), so the widget never empties the
// record's image addresses and, when destroyed, lets go only of the frames it put there itself. A scene
// component; main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/engine/ui/Sprite.h"
#include "sdk/services/PromoGameOb.h"

namespace engine {
class Button;
class Image;
}

namespace mygame::sdk {

class PromoGame : public engine::Component {
public:
    // Each frame of the animation stays this long on view; the last one longer by kHoldLastSeconds.
    static constexpr double kFrameSeconds = 0.3;
    static constexpr double kHoldLastSeconds = 3.5;
    static constexpr int kIconSize = 100;  // the size hint given to the image loader

    void awake() override;
    // With the first image on view, every activation counts as an impression of the game.
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    // The placeholder sprite is the only setting a copy takes: the button and image it points at
    // belong to the original's tree (ListOtherGame points a copy at its own).
    std::unique_ptr<engine::Component> clone() const override;

    void intitGame(engine::Button* bt, engine::Image* img, std::shared_ptr<PromoGameOb> g);
    // Takes the game (none clears it), stops a running animation and makes the button's one click
    // listener open the game.
    void intitGame(std::shared_ptr<PromoGameOb> g);
    // Shows the game's icon: `sp` when given, else the placeholder while the first image address loads.
    // Then loads the further frames and animates them once all have come. Showing again stops the
    // running animation first, and a load asked for an earlier show or game is dropped when it comes.
    // Nothing without an image, a game or an image address.
    void show(engine::SpritePtr sp);
    // Opens the game through the remote-configuration front (which refuses links and package ids it
    // cannot trust) and tells the session manager that the user leaves through a click.
    void onclickOtherGame();

    engine::Weak<engine::Button> uiBt;
    engine::Weak<engine::Image> uiImg;
    engine::SpritePtr spDefault;
    std::shared_ptr<PromoGameOb> gameOb;
    int32_t idxImg = 0;
    bool isani = false;
    bool isLoadOk = false;

private:
    void showLoaded(engine::SpritePtr sp);
    void loadNextImgs();
    void onFrame(uint64_t token, size_t place, engine::SpritePtr sprite);
    void stopAnimation();
    void recordImpression();
    void syncFrames();
    engine::Routine animate();

    std::vector<engine::SpritePtr> frames_;  // what this widget put in the game's ListTT, in order
    uint64_t token_ = 0;                     // the current show; loads of another one are dropped
    engine::RoutineHandle animation_;
};

}  // namespace mygame::sdk
