/*
 * Clones a surface by making a new component and copying its loaded mark.
 */
#include "platform/sdks/inscene/InSceneSurface.h"

namespace vendor::inscene {

std::unique_ptr<engine::Component> InSceneSurface::clone() const {
    auto copy = std::make_unique<InSceneSurface>();
    copy->loaded_ = loaded_;
    return copy;
}

}  // namespace vendor::inscene
