#pragma once
// The device's locale as the host reads it from the desktop.
#include "platform/android/host/HostRuntime.h"

namespace app {

// The device's country and language, from the desktop's locale (LC_ALL, then LANG: "de_AT.UTF-8" gives
// "AT" and "de"); the host's defaults when it names none.
android::host::HostConfig hostConfigFromLocale();

}  // namespace app
