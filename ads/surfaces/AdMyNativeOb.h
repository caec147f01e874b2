#pragma once
// The house content of a house board: whenever it is switched on, its board (adOb) becomes loaded and
// shows. A copy of a board takes its copied content to the copy (AdMyObject::copyFrom). Main thread only.
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace mygame::sdk {

class AdMyObject;

class AdMyNativeOb : public engine::Component {
public:
    std::unique_ptr<engine::Component> clone() const override;
    void onEnable() override;

    engine::Weak<AdMyObject> adOb;  // set in the scene
};

}  // namespace mygame::sdk
