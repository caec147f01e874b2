// The remote ad configuration: the parse of the activated remote values.
#include "sdk/config/FIRhelper.h"

#include "platform/engine/Log.h"

namespace mygame::sdk {

void FIRhelper::parserConfig() {
    engine::Log::debug("mysdk: fir parserConfig0");
    isFetchConfig() = 1;
    // The ad-configuration sections are not read yet: the configuration stored by the last parse stays
    // in force. The other remote lists and settings follow.
    parserPromo();
    parserUpdateGame();
    parserMoregame();
    parserCfGame();
    engine::Log::debug("mysdk: fir parserConfig1");
}

}  // namespace mygame::sdk
