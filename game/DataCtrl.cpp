#include "game/DataCtrl.h"
