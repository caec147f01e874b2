#pragma once
// The app's schedule of daily local notifications, as shipped in the text resource
// "LocalNotify/Android/dataNotify": a version and a list of entries. The device plugin owns the
// scheduling; the session manager hands it the entries once per new version.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mygame::sdk {

struct NotiData {
    int32_t id = 0;
    int32_t hour = 0;
    int32_t minus = 0;   // minute of the hour
    std::string repeat;  // passed through unchanged
    std::string titleNoti;
    std::string msgNoti;
};

class NotifyObject {
public:
    static constexpr const char* kResourcePath = "LocalNotify/Android/dataNotify";

    int32_t ver = 0;
    std::vector<NotiData> data;

    // The schedule in `text`: a JSON object with a number "ver" and a list "data" of entry objects.
    // None, with `error` set, when the text is no such object or an entry is not an object; members
    // that are missing keep their defaults.
    static std::optional<NotifyObject> parse(std::string_view text, std::string* error = nullptr);

    // The entries for the plugin: "[" + each entry as a compact JSON object of its six members in order,
    // separated by "," + "]"; the empty text for no entries.
    std::string data2String() const;
    // The first entry at each time of day, keyed "HH:MM".
    std::map<std::string, NotiData> getGroupNoti() const;
};

}  // namespace mygame::sdk
