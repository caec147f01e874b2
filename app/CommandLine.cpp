/*
 * Turns the program's arguments into an Options value in one pass from left to right. Each option
 * that takes a value pulls it from the next argument, checks it and stores it; the first bad one
 * ends the process through badArgument, so a returned Options has passed these checks. When an
 * option is repeated, the last value wins. The data folder is settled after the loop, from the
 * environment if no option named it.
 */
#include "app/CommandLine.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>

namespace app {

namespace {

// Adjacent literals join into one string, so the comment lines between them are not printed. The
// defaults named here, such as 10 seconds and warning, are written out by hand and must change
// together with those in Options.
constexpr const char* kUsage =
    "usage: loopstage [options]\n"
    "\n"
    "Runs the loopstage game headless: the frame loop over the first scene.\n"
    "\n"
    "options:\n"
    "  --seconds N        run for N seconds of frame time (default 10)\n"
    "  --fast             simulated time on a manual clock, no sleeping (default: real time\n"
    "                     at the target frame rate)\n"
    "  --data-dir DIR     persistent data folder: settings and files the game keeps\n"
    "                     (default: $XDG_DATA_HOME/loopstage, else ~/.local/share/loopstage)\n"
    "  --log-level LEVEL  debug, warning or error: the least severe log line shown (default warning)\n"
    // ---- Recording and demos (app/RunRecording.cpp) ----
    "  --demo session     a scripted finger plays the game: a phase, sounds dragged onto the stage, a\n"
    "                     locked sound, the settings (music off), back home and the other phase\n"
    "  --demo stage       a scripted finger opens a phase and drags sounds onto its stage, then mutes,\n"
    "                     solos, swaps and removes\n"
    "  --phase N          the phase the stage demo opens: 1 normal, 2 horror (default 1)\n"
    "  --wav FILE         write the rendered mix of the run (16-bit stereo, 48 kHz)\n"
    "  --screenshot FILE  write a PNG of the screen at the end of the run\n"
    "  --screenshots DIR  write one PNG per screen or popup shown, numbered in order, into DIR\n"
    // ---- end of the recording options ----
    "  --remote-config PATH\n"
    "                     the remote-configuration values the server answers with: a JSON object of\n"
    "                     key -> value, or a folder of <key>.json files (default: remote_config.json\n"
    "                     in the data folder; without it the server answers with no values)\n"
    "  --conversion-data FILE\n"
    "                     the attribution conversion payload (a JSON object) of this install (default:\n"
    "                     attribution_conversion.json in the data folder; without it none arrives)\n"
    "  --ad-networks FILE how the simulated ad networks answer: per network and ad unit, fill or no\n"
    "                     fill, latency, paid value, show time (a JSON file; see\n"
    "                     docs/ad-networks.example.json; default: every unit fills after 0.5 s and a\n"
    "                     full-screen ad closes itself after 5 s)\n"
    "  --help             show this help and exit\n"
    "\n"
    "The log goes to standard error; one summary line goes to standard output at the end.\n";

// An empty variable counts as unset, since joining it would give a path relative to the working
// folder. XDG_DATA_HOME=/d gives /d/loopstage; with neither variable set, the folder lies under
// the working directory.
std::filesystem::path defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "loopstage";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "loopstage";
    return std::filesystem::current_path() / "loopstage-data";
}

// Callers rely on this not returning: they go on to use the value with no else branch. std::exit
// does not unwind the stack, so the half-filled Options is simply dropped.
[[noreturn]] void badArgument(const std::string& message) {
    std::fprintf(stderr, "loopstage: %s\n(run 'loopstage --help' for the options)\n", message.c_str());
    std::exit(2);
}

}  // namespace

Options parseCommandLine(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Captures i by reference and steps it onto the value, so the loop's own ++i lands on the
        // next option. For "--seconds 30 --fast", i goes from 1 to 2 here and the loop continues
        // at 3. The value is taken as it stands, even when it begins with dashes.
        auto value = [&](std::string_view name) -> std::string {
            if (i + 1 >= argc) badArgument(std::string(name) + " needs a value");
            return argv[++i];
        };
        // Acts as soon as it is reached: arguments after it are not looked at, while a bad one
        // before it has already ended the run with status 2.
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            std::exit(0);
        } else if (arg == "--fast") {
            o.fast = true;
        } else if (arg == "--seconds") {
            const std::string text = value(arg);
            char* end = nullptr;
            const double s = std::strtod(text.c_str(), &end);
            // Empty text needs its own test because strtod then leaves end on the terminator, as
            // after a full parse. Writing !(s >= 0.0) also refuses NaN, which s < 0.0 would let
            // through, and the upper bound refuses infinity. "1e3" gives 1000; "5s" stops at the s
            // and is refused.
            if (text.empty() || *end != '\0' || !(s >= 0.0) || s > 1e7)
                badArgument("--seconds: '" + text + "' is not a number of seconds from 0 to 10000000");
            o.seconds = s;
        } else if (arg == "--data-dir") {
            const std::string text = value(arg);
            if (text.empty()) badArgument("--data-dir: the folder name is empty");
            o.dataDir = text;
        } else if (arg == "--log-level") {
            const std::string text = value(arg);
            if (!engine::parseLogLevel(text, o.logLevel))
                badArgument("--log-level: '" + text + "' is not one of debug, warning, error");
        } else if (arg == "--ad-networks") {
            const std::string text = value(arg);
            if (text.empty()) badArgument("--ad-networks: the file name is empty");
            std::error_code ec;
            // The error_code form returns false instead of throwing, so a path that cannot be
            // examined is also reported as not existing.
            if (!std::filesystem::exists(text, ec)) badArgument("--ad-networks: '" + text + "' does not exist");
            o.adNetworks = text;
        } else if (arg == "--remote-config" || arg == "--conversion-data") {
            const std::string text = value(arg);
            if (text.empty()) badArgument(std::string(arg) + ": the path is empty");
            std::error_code ec;
            // Only existence is tested, because --remote-config may name a file or a folder.
            if (!std::filesystem::exists(text, ec)) badArgument(std::string(arg) + ": '" + text + "' does not exist");
            (arg == "--remote-config" ? o.remoteConfig : o.conversionData) = text;
        // ---- Recording and demos (app/RunRecording.cpp) ----
        } else if (arg == "--demo") {
            const std::string text = value(arg);
            if (text != "session" && text != "stage")
                badArgument("--demo: '" + text + "' is not a demo (there are: session, stage)");
            o.run.demo = text;
        } else if (arg == "--phase") {
            const std::string text = value(arg);
            if (text != "1" && text != "2") badArgument("--phase: '" + text + "' is not a phase (1 or 2)");
            // The check above leaves just the one-character texts "1" and "2", so subtracting '0'
            // gives 1 or 2.
            o.run.phase = text[0] - '0';
        } else if (arg == "--wav" || arg == "--screenshot") {
            const std::string text = value(arg);
            // These are output files, so they need not exist yet; only an empty name is refused.
            if (text.empty()) badArgument(std::string(arg) + ": the file name is empty");
            (arg == "--wav" ? o.run.wav : o.run.screenshot) = text;
        } else if (arg == "--screenshots") {
            const std::string text = value(arg);
            if (text.empty()) badArgument("--screenshots: the folder name is empty");
            std::error_code ec;
            // A folder that does not exist yet is accepted; only an existing path of another kind
            // is refused.
            if (std::filesystem::exists(text, ec) && !std::filesystem::is_directory(text, ec))
                badArgument("--screenshots: '" + text + "' is not a folder");
            o.run.screenshots = text;
        // ---- end of the recording options ----
        } else {
            badArgument("unknown argument '" + std::string(arg) + "'");
        }
    }
    // An empty path here means the option was not given, since --data-dir refuses an empty name.
    if (o.dataDir.empty()) o.dataDir = defaultDataDir();
    return o;
}

}  // namespace app
