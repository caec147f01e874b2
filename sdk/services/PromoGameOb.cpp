/*
 * Splits a comma-separated string of image links into an indexed list and answers single links by
 * position.
 */
#include "sdk/services/PromoGameOb.h"

namespace mygame::sdk {

void PromoGameOb::setImg(std::string_view dli) {
    icons = std::string(dli);
    listImgs.clear();
    size_t start = 0;
    while (true) {
        const size_t comma = dli.find(',', start);
        if (comma == std::string_view::npos) {
            listImgs.emplace_back(dli.substr(start));
            break;
        }
        listImgs.emplace_back(dli.substr(start, comma - start));
        // For "a,b" the comma is at 1 and the search resumes at 2; after a trailing comma, substr
        // at the end still yields the last empty item.
        start = comma + 1;
    }
}

std::string PromoGameOb::getImg(int32_t idx) const {
    if (idx < 0 || static_cast<size_t>(idx) >= listImgs.size()) return {};
    return listImgs[static_cast<size_t>(idx)];
}

}  // namespace mygame::sdk
