/*
 * Reads and writes a sound's unlock flag in the player settings, so an unlock outlasts the
 * session; free sounds count as unlocked without a lookup.
 */
#include "game/SoundQuilbet.h"

#include "platform/engine/Log.h"
#include "platform/engine/SettingsStore.h"

bool SoundQuilbet::isUnlock() const {
    if (buyType == BuyType::FREE) return true;
    return !keySave.empty() && engine::PlayerPrefs::getInt(keySave, 0) == 1;
}

void SoundQuilbet::setIsUnlock(bool value) const {
    if (keySave.empty()) {
        engine::Log::warning("Sound " + std::to_string(id) + " has no unlock key: its unlock is not stored");
        return;
    }
    engine::PlayerPrefs::setInt(keySave, value ? 1 : 0);
}
