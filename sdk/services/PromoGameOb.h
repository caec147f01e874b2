#pragma once
// One promoted game of the maker's own: what the promotion widgets and native-ad views show of it.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
struct Sprite;
}

namespace mygame::sdk {

class PromoGameOb {
public:
    std::string name;   // the game's name
    std::string pkg;    // its store package id
    std::string appid;  // its id at the attribution service
    std::string icons;  // image links separated by ",": the icon first, then further animation frames
    std::string imgH;   // wide content image link
    std::string imgV;   // tall content image link
    std::string link;   // opened instead of the store page when longer than 10 characters
    std::string des;    // the game's description
    std::vector<std::string> listImgs;                      // the image links of `icons`, in order
    std::vector<std::shared_ptr<const engine::Sprite>> ListTT;  // the loaded animation frames

    // Keeps `dli` as `icons` and rebuilds `listImgs` from it, split at every "," with empty items kept
    // ("a,,b" gives three items, the middle one empty; "" gives one empty item).
    void setImg(std::string_view dli);
    // Item `idx` of `listImgs`; "" when there is no such item (also for a negative index).
    std::string getImg(int32_t idx) const;
    // `icons`.
    const std::string& getImgs() const { return icons; }
};

}  // namespace mygame::sdk
