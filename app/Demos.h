#pragma once
// The product's demos: scripts for the scripted finger (app/DemoFinger.h), each step finding its target
// through the game's screens and popups when it plays, and the views the screenshot recorder watches.
//
// The session demo plays the whole game as a player would: after the splash it opens the first phase
// from the home screen, drags sounds onto the stage, taps a locked sound's lock (a rewarded-ad request
// to the ad manager) and tries to drag it, opens the settings popup and switches the music off, goes
// back home and opens the other phase, where it places a few sounds.
//
// The stage demo opens one phase and plays its stage: eight sounds placed one after another, a locked
// sound tried, then a mute, a solo and its end, a swap and a removal, timed from the moment the in-game
// screen came up.
#include <vector>

#include "app/DemoFinger.h"
#include "app/ScreenShots.h"

namespace app {

std::vector<DemoStep> sessionScript();
// `phase`: the id of the phase to open (the first phase when there is no such phase).
std::vector<DemoStep> stageScript(int phase);

// The splash, the wait overlay of a first-open ad, and every screen and popup of the game.
std::vector<ScreenShots::View> gameViews();

}  // namespace app
