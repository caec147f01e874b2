/*
 * Records analytics events and user properties in memory and passes each one to a file as a line
 * of JSON. The static calls build a Record and hand it to the current service, or do nothing when
 * there is none. Everything then goes through add, which stamps the time and, under one mutex,
 * appends the line and stores the record, so both keep the same order.
 */
#include "platform/sdks/analytics/Analytics.h"

#include "platform/engine/JsonWriter.h"
#include "platform/engine/Log.h"

namespace vendor::analytics {

std::string Record::toJsonLine() const {
    engine::JsonWriter line;
    line.beginObject().member("time", timeMillis);
    if (type == Type::Event) {
        line.member("type", "event").member("name", name);
        // Keeps the two logEvent overloads apart: an empty parameter list still writes an empty
        // params object, while the overload without parameters writes no such key.
        if (withParameters) {
            line.key("params").beginObject();
            for (const Parameter& p : params) {
                line.key(p.name);
                if (const auto* text = std::get_if<std::string>(&p.value)) line.value(*text);
                else line.value(std::get<double>(p.value));
            }
            line.endObject();
        }
    } else {
        line.member("type", "user_property").member("name", name).member("value", value);
    }
    line.endObject();
    return std::move(line).text();
}

void Analytics::writeTo(std::filesystem::path file) {
    std::lock_guard<std::mutex> lock(mutex_);
    file_.open(std::move(file));
}

void Analytics::logEvent(std::string_view name) {
    if (auto service = current()) {
        Record r;
        r.name = std::string(name);
        service->add(std::move(r));
    }
}

void Analytics::logEvent(std::string_view name, std::vector<Parameter> parameters) {
    if (auto service = current()) {
        Record r;
        r.name = std::string(name);
        r.params = std::move(parameters);
        r.withParameters = true;
        service->add(std::move(r));
    }
}

void Analytics::setUserProperty(std::string_view name, std::string_view value) {
    if (auto service = current()) {
        Record r;
        r.type = Record::Type::UserProperty;
        r.name = std::string(name);
        r.value = std::string(value);
        service->add(std::move(r));
    }
}

void Analytics::add(Record record) {
    record.timeMillis = recordTime();
    std::lock_guard<std::mutex> lock(mutex_);
    // The line must be built before the record is moved into records_ below.
    file_.append(record.toJsonLine());
    records_.push_back(std::move(record));
}

std::vector<Record> Analytics::records() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // Returns a copy made under the lock, so the caller can read it while other threads add
    // records.
    return records_;
}

std::vector<std::string> Analytics::eventNames() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> names;
    for (const auto& r : records_)
        if (r.type == Record::Type::Event) names.push_back(r.name);
    return names;
}

void Analytics::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Empties only the list in memory; file_ is not touched.
    records_.clear();
}

}  // namespace vendor::analytics
