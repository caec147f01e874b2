// The flat remote settings, the update prompt's settings and the more-games list.
#include "sdk/config/FIRhelper.h"

namespace mygame::sdk {

// Not read yet: the stored settings stay as they are.
void FIRhelper::parserCfGame() {}
void FIRhelper::parserUpdateGame() {}
void FIRhelper::parserMoregame() {}

void FIRhelper::checkUpdate() {
    // The update prompt's settings come from the flat remote settings, not read yet: no prompt.
}

}  // namespace mygame::sdk
