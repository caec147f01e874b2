// The promotion record's image list (PromoGameOb::setImg / getImg) on any text: the items joined with
// "," give the text back, each index answers its item, and indices outside the list answer "".
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/support/FuzzWorld.h"
#include "sdk/services/PromoGameOb.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using fuzzing_support::check;
    fuzzing_support::FuzzWorld::get();
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    mygame::sdk::PromoGameOb game;
    game.setImg("stale,items");
    game.setImg(text);
    check(game.getImgs() == text, "the record keeps the text", size);
    check(!game.listImgs.empty(), "a text gives at least one item", size);
    std::string joined;
    for (std::size_t i = 0; i < game.listImgs.size(); ++i) {
        if (i > 0) joined += ',';
        joined += game.listImgs[i];
        check(game.getImg(static_cast<std::int32_t>(i)) == game.listImgs[i], "an index answers its item", size);
    }
    check(joined == text, "the items joined with \",\" are the text", size);
    check(game.getImg(-1).empty(), "a negative index answers nothing", size);
    check(game.getImg(static_cast<std::int32_t>(game.listImgs.size())).empty(), "an index past the end answers nothing",
          size);
    return 0;
}
