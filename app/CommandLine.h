#pragma once
// The host's command line: its options, their parsing and the help text.
#include <filesystem>

#include "app/RunRecording.h"
#include "platform/engine/Log.h"

namespace app {

struct Options {
    double seconds = 10.0;
    bool fast = false;
    std::filesystem::path dataDir;
    engine::LogLevel logLevel = engine::LogLevel::Warning;
    std::filesystem::path remoteConfig;    // empty: the default file, which may be absent
    std::filesystem::path conversionData;  // likewise
    std::filesystem::path adNetworks;      // empty: the built-in ad-network simulation
    RunOptions run;  // --demo, --phase, --wav, --screenshot, --screenshots (app/RunRecording.h)
};

// Reads the arguments. --help prints the help and exits with status 0; a bad argument prints a message
// that names it and exits with status 2.
Options parseCommandLine(int argc, char** argv);

}  // namespace app
