/*
 * Forwards typed reads and writes to the engine's settings store. Reads, writes and the existence
 * test all pass their key through getKey, so they agree on the stored name; a call that skipped it
 * would miss values as soon as getKey changed a key.
 */
#include "sdk/core/PlayerPrefsBase.h"

#include "platform/engine/SettingsStore.h"

namespace mygame::sdk {

// The function-local static is built on the first call, so there is no dependence on the
// initialisation order of other globals.
PlayerPrefsBase& PlayerPrefsBase::Instance() {
    static PlayerPrefsBase instance;
    return instance;
}

int32_t PlayerPrefsBase::getInt(std::string_view key, int32_t valdef) const {
    return engine::PlayerPrefs::getInt(getKey(key), valdef);
}
void PlayerPrefsBase::setInt(std::string_view key, int32_t val) { engine::PlayerPrefs::setInt(getKey(key), val); }
float PlayerPrefsBase::getFloat(std::string_view key, float valdef) const {
    return engine::PlayerPrefs::getFloat(getKey(key), valdef);
}
void PlayerPrefsBase::setFloat(std::string_view key, float val) { engine::PlayerPrefs::setFloat(getKey(key), val); }
std::string PlayerPrefsBase::getString(std::string_view key, std::string_view valdef) const {
    return engine::PlayerPrefs::getString(getKey(key), valdef);
}
void PlayerPrefsBase::setString(std::string_view key, std::string_view val) {
    engine::PlayerPrefs::setString(getKey(key), val);
}
bool PlayerPrefsBase::HasKey(std::string_view key) const { return engine::PlayerPrefs::hasKey(getKey(key)); }

}  // namespace mygame::sdk
