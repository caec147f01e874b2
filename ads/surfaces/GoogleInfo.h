#pragma once
// An ad surface of a Google board; nothing beyond the shared surface record.
#include <memory>

#include "ads/surfaces/BaseAdInfo.h"

namespace mygame::sdk {

struct GoogleInfo : BaseAdInfo {
    std::unique_ptr<BaseAdInfo> cloneEmpty() const override { return std::make_unique<GoogleInfo>(*this); }
};

}  // namespace mygame::sdk
