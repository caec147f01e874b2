/*
 * Gives each typed setting its get and set by passing its key, and on reads its default, to the
 * shared facade. Nothing is cached here, so each get asks the facade again.
 */
#include "sdk/core/PlayerPrefsUtil.h"

#include "sdk/core/PlayerPrefsBase.h"

namespace mygame::sdk {

int32_t IntSetting::get() const { return PlayerPrefsBase::Instance().getInt(key, defaultValue); }
void IntSetting::set(int32_t value) const { PlayerPrefsBase::Instance().setInt(key, value); }

std::string TextSetting::get() const { return PlayerPrefsBase::Instance().getString(key, defaultValue); }
void TextSetting::set(std::string_view value) const { PlayerPrefsBase::Instance().setString(key, value); }

float FloatSetting::get() const { return PlayerPrefsBase::Instance().getFloat(key, defaultValue); }
void FloatSetting::set(float value) const { PlayerPrefsBase::Instance().setFloat(key, value); }

}  // namespace mygame::sdk
