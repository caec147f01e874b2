#pragma once
// The app as the engine knows it: its package identifier, and opening a URL with whatever the device
// has for it (a store page, a web page, another app's link). On a desktop nothing opens: every request
// is kept, in order, and written to the debug log. The state belongs to the running engine (a new engine
// starts with the default identifier and no URLs); without one the identifier is the default and nothing
// is kept. Safe to call from any thread.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Application {
public:
    // The package identifier the app was built with.
    static constexpr const char* kDefaultIdentifier = "loopstage.host";

    static std::string identifier();
    static void setIdentifier(std::string identifier);

    // Asks the device to open `url`. Only web and store links are opened: the scheme (case aside) must
    // be http, https or market. Anything else (an empty text, a text without a scheme, javascript:,
    // file:, intent:, ...) is refused with a warning line.
    static void openURL(std::string_view url);
    // The URLs asked for so far, oldest first.
    static std::vector<std::string> openedURLs();

    // Back to the start: the default identifier and no URLs.
    static void reset();

    // The running engine's persistent data folder (empty when its settings live in memory only).
    static std::filesystem::path persistentDataPath();
};

}  // namespace engine
