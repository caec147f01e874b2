#pragma once
// A screen base that keeps one instance per concrete screen type T (class T : public SingletonScreen<T>).
#include "sdk/core/BaseScreen.h"
#include "sdk/core/ScreenManager.h"
#include "sdk/core/UISingleton.h"

namespace GamePlugins {

template <typename T>
using SingletonScreen = UISingleton<T, BaseScreen, ScreenManager>;

}  // namespace GamePlugins
