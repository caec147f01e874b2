#pragma once
// The session demo: a scripted finger plays the whole game as a player would, in frame time. After the
// splash it opens the first phase from the home screen, drags sounds onto the stage, taps a locked
// sound's lock (a rewarded-ad request to the ad manager) and tries to drag it, opens the settings popup
// and switches the music off, goes back home and opens the other phase, where it places a few sounds.
#include <vector>

#include "app/DemoFinger.h"
#include "app/ScreenShots.h"

namespace app {

// The steps; each finds its target when it plays, through the game's screens and popups.
std::vector<DemoStep> sessionScript();

// The views the screenshot recorder watches: the splash, the wait overlay of a first-open ad, and every
// screen and popup of the game.
std::vector<ScreenShots::View> sessionViews();

}  // namespace app
