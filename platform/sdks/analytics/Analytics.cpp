#include "platform/sdks/analytics/Analytics.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Files.h"
#include "platform/engine/Log.h"
#include "platform/sdks/common/JsonText.h"

namespace vendor::analytics {

namespace {

int64_t nowMillis() {
    engine::Engine* eng = engine::Engine::current();
    return eng ? eng->clock().utcMillis() : 0;
}

}  // namespace

std::string Record::toJsonLine() const {
    std::string line = "{\"time\":" + std::to_string(timeMillis);
    if (type == Type::Event) {
        line += ",\"type\":\"event\",\"name\":" + json::quote(name);
        if (withParameters) {
            line += ",\"params\":{";
            for (size_t i = 0; i < params.size(); ++i) {
                if (i) line += ',';
                line += json::quote(params[i].name) + ':';
                if (const auto* text = std::get_if<std::string>(&params[i].value)) line += json::quote(*text);
                else line += json::number(std::get<double>(params[i].value));
            }
            line += '}';
        }
    } else {
        line += ",\"type\":\"user_property\",\"name\":" + json::quote(name) + ",\"value\":" + json::quote(value);
    }
    line += '}';
    return line;
}

void Analytics::writeTo(std::filesystem::path file) {
    std::lock_guard<std::mutex> lock(mutex_);
    file_ = std::move(file);
    writeFailed_ = false;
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
    record.timeMillis = nowMillis();
    std::lock_guard<std::mutex> lock(mutex_);
    if (!file_.empty() && !writeFailed_) {
        const engine::Status written = engine::Files::appendLine(file_, record.toJsonLine());
        if (!written) {
            writeFailed_ = true;  // one line about it, not one per event
            engine::Log::warning("analytics: cannot write " + file_.string() + ": " + written.error());
        }
    }
    records_.push_back(std::move(record));
}

std::vector<Record> Analytics::records() const {
    std::lock_guard<std::mutex> lock(mutex_);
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
    records_.clear();
}

}  // namespace vendor::analytics
