#pragma once
// The rotating single promoted-game button: on the first frame and at every later enable it shows the
// remote-configuration front's current game, moving on to the next one once 90 s have passed since the
// current one was taken. The button shows only a game whose icon is already in the image cache; when
// that file cannot be read, a game whose icon can stands in, and the game shown is then the one kept.
// A scene component; main thread only.
#include <cstdint>
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Texture.h"

namespace mygame::sdk {
class PromoGame;
class PromoGameOb;
}

class WrapperBtOtherGame : public engine::Component {
public:
    static constexpr int64_t kRotateMillis = 90'000;

    void start() override;
    void onEnable() override;

    void showPromoGame();

    engine::Weak<mygame::sdk::PromoGame> gameOther;
    std::shared_ptr<mygame::sdk::PromoGameOb> gameProCurr;  // the game last shown
    int64_t timeShoPromogame = 0;                          // device ms when the current game was taken
    bool isfirst = true;

private:
    void showWith(std::shared_ptr<mygame::sdk::PromoGameOb> game, uint64_t token, bool mayStandIn);
    void present(std::shared_ptr<mygame::sdk::PromoGameOb> game, std::shared_ptr<const engine::Texture2D> texture);

    std::shared_ptr<mygame::sdk::PromoGameOb> picked_;  // the game of the rotation, shown or still waiting for its icon
    uint64_t token_ = 0;                                // the current show; cache reads of another are dropped
};
