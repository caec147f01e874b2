#pragma once
// An empty screen: the base screen's life cycle and nothing more.
#include "sdk/core/SingletonScreen.h"

namespace GamePlugins {

class TmpScreen : public SingletonScreen<TmpScreen> {
public:
    void awake() override;
    void onEnable() override;
    void start() override;
};

}  // namespace GamePlugins
