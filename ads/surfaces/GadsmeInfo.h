#pragma once
// An ad surface of a Gadsme board; nothing beyond the shared surface record.
#include <memory>

#include "ads/surfaces/BaseAdInfo.h"

namespace mygame::sdk {

struct GadsmeInfo : BaseAdInfo {
    std::unique_ptr<BaseAdInfo> cloneEmpty() const override { return std::make_unique<GadsmeInfo>(*this); }
};

}  // namespace mygame::sdk
