/*
 * Passes each of the three life cycle calls straight on to the singleton base.
 */
#include "sdk/core/TmpScreen.h"

namespace GamePlugins {

void TmpScreen::awake() { SingletonScreen<TmpScreen>::awake(); }
void TmpScreen::onEnable() { SingletonScreen<TmpScreen>::onEnable(); }
void TmpScreen::start() { SingletonScreen<TmpScreen>::start(); }

}  // namespace GamePlugins
