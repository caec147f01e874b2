// The cross-promotion list and its click memory.
#include "sdk/config/FIRhelper.h"

namespace mygame::sdk {

// Not read yet: the stored list stays as it is.
void FIRhelper::parserPromo() {}

}  // namespace mygame::sdk
