#pragma once
// A popup base that keeps one instance per concrete popup type T (class T : public SingletonPopup<T>).
#include "sdk/core/BasePopup.h"
#include "sdk/core/PopupManager.h"
#include "sdk/core/UISingleton.h"

namespace GamePlugins {

template <typename T>
using SingletonPopup = UISingleton<T, BasePopup, PopupManager>;

}  // namespace GamePlugins
