#pragma once
// The base of the game's screens, as far as this build has them: what UICtrl keeps in its screen list
// and finds by kind. Showing, hiding and initialising screens come with the screens themselves.
#include "platform/engine/Component.h"

class ScreenUI : public engine::Component {};
