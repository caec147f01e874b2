#pragma once
// One entry of the more-games list, with the text form the SDK stores it in:
//   name:<gameName>,icon:<icon>,gid:<gameId>,play:<playOnClient>,stic:<isStatic>,ads:<playAbleAds>[,link:<linkStore>]
// (",link:" only when there is a store link). The stored list joins such texts with ";".
//
// A value may hold any character: "," and ";" are written as "%2C" and "%3B" (and a "%" that would read
// as one of those escapes, or as "%25", is written "%25"), so a value can neither cut its part short nor
// split the stored list. A text without those characters reads exactly as written.
#include <cstdint>
#include <string>
#include <string_view>

class MoreGameOb {
public:
    std::string gameName;      // name:
    std::string icon;          // icon: image address
    std::string gameId;        // gid:
    int32_t playOnClient = 0;  // play: 1 when the playable ad is a text document to download
    int32_t isStatic = 0;      // stic: 1 when the playable ad is a static image
    std::string playAbleAds;   // ads: address of the playable content
    std::string linkStore;     // link: store link, optional

    std::string ToString() const;

    // Reads a text form. False, with the record unchanged, when `data` has 10 characters or fewer, splits
    // at "," into fewer than 5 parts, or gives "play:" or "stic:" something that is not a 32-bit decimal
    // integer (that last case also writes a warning line). Otherwise each part that begins with
    // "name:", "icon:", "gid:", "play:", "stic:", "ads:" or "link:" sets its field (a later part with the
    // same prefix wins), other parts are ignored, fields without a part keep their values, and the
    // answer is true.
    bool fromString(std::string_view data);
};
