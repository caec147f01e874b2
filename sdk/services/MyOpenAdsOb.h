#pragma once
// One house app-open ad: which ad it is, its link and the game it opens, with the text form
//   id:<idOb>,link:<linkAds>[,gid:<gameId>]
// (",gid:" only when there is a game id). The picture is not part of the text form.
//
// Values are escaped as in the more-games entries: "," and ";" are written "%2C" and "%3B" (and a "%"
// that would read as one of those escapes, or as "%25", as "%25"), so a value cannot cut its part short
// or split a stored list. A text without those characters reads exactly as written.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Texture.h"

class MyOpenAdsOb {
public:
    int32_t idOb = 0;      // id:
    std::string linkAds;   // link:
    std::string gameId;    // gid: a store package id, or a web address starting with "http"
    std::shared_ptr<const engine::Texture2D> texture;  // the ad's picture; none until loaded

    std::string ToString() const;

    // Reads a text form. False, with the record unchanged, when `data` has 10 characters or fewer, splits
    // at "," into fewer than 2 parts, or gives "id:" something that is not a 32-bit decimal integer (that
    // last case also writes a warning line). Otherwise each part that begins with "id:", "link:" or
    // "gid:" sets its field (a later part with the same prefix wins), other parts are ignored, fields
    // without a part keep their values, the texture is kept, and the answer is true.
    bool fromString(std::string_view data);
};
