#pragma once
// Stand-in for an in-scene ad library's surface component: placed by the scene on the object of a board's
// ad picture, it tells whether that surface has something loaded. With no ad creatives in this build,
// only the scene marks a surface loaded; the library never does. Main thread only.
#include <memory>

#include "platform/engine/Component.h"

namespace vendor::inscene {

class InSceneSurface : public engine::Component {
public:
    std::unique_ptr<engine::Component> clone() const override;

    bool loaded() const { return loaded_; }
    // The scene's mark.
    void markLoaded(bool loaded) { loaded_ = loaded; }

private:
    bool loaded_ = false;
};

}  // namespace vendor::inscene
