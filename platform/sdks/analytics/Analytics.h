#pragma once
// Stand-in for the analytics service: events with and without parameters, and user properties.
// Everything it is sent is recorded in memory and, when given a file, appended to it as one JSON line
// per record: {"time":<unix ms>,"type":"event","name":"...","params":{"p":"text","q":1.5}} or
// {"time":...,"type":"user_property","name":"...","value":"..."}. Without an installed service the calls
// are dropped.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/sdks/common/Installed.h"
#include "platform/sdks/common/RecordFile.h"

namespace vendor::analytics {

// The service's standard event of a signed-in session.
inline constexpr const char* kEventLogin = "login";

struct Parameter {
    Parameter(std::string parameterName, std::string text) : name(std::move(parameterName)), value(std::move(text)) {}
    Parameter(std::string parameterName, const char* text) : name(std::move(parameterName)), value(std::string(text)) {}
    Parameter(std::string parameterName, double number) : name(std::move(parameterName)), value(number) {}

    std::string name;
    std::variant<std::string, double> value;

    bool isText() const { return std::holds_alternative<std::string>(value); }
    bool operator==(const Parameter&) const = default;
};

struct Record {
    enum class Type { Event, UserProperty };
    Type type = Type::Event;
    int64_t timeMillis = 0;
    std::string name;
    std::vector<Parameter> params;  // events
    bool withParameters = false;    // sent through the call that takes a parameter list
    std::string value;              // user properties

    // The record's JSON line (without the newline).
    std::string toJsonLine() const;
};

class Analytics {
public:
    using Installation = Installed<Analytics>::Installation;
    [[nodiscard]] static Installation install(std::shared_ptr<Analytics> service) {
        return Installed<Analytics>::install(std::move(service));
    }
    static std::shared_ptr<Analytics> current() { return Installed<Analytics>::current(); }

    // ---- Where the records also go (host) ----
    // Appends every later record to `file` (its folder must exist). An empty path stops the writing.
    void writeTo(std::filesystem::path file);

    // ---- What the system calls ----
    static void logEvent(std::string_view name);
    static void logEvent(std::string_view name, std::vector<Parameter> parameters);
    static void setUserProperty(std::string_view name, std::string_view value);

    // ---- Records ----
    std::vector<Record> records() const;
    // The names of the events, in order.
    std::vector<std::string> eventNames() const;
    void clear();

private:
    void add(Record record);

    mutable std::mutex mutex_;
    std::vector<Record> records_;
    RecordFile file_{"analytics"};
};

}  // namespace vendor::analytics
