#include "sdk/core/MutilLanguage.h"

namespace mygame::sdk {

MutilLanguage& MutilLanguage::Instance() {
    static MutilLanguage instance;
    return instance;
}

void MutilLanguage::initRes() {}

}  // namespace mygame::sdk
