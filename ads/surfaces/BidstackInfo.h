#pragma once
// An ad surface of a Bidstack board; nothing beyond the shared surface record.
#include <memory>

#include "ads/surfaces/BaseAdInfo.h"

namespace mygame::sdk {

struct BidstackInfo : BaseAdInfo {
    std::unique_ptr<BaseAdInfo> cloneEmpty() const override { return std::make_unique<BidstackInfo>(*this); }
};

}  // namespace mygame::sdk
