/*
 * Turns each call into a Record that add() stamps with a time, appends to the record file and
 * keeps in memory, and passes conversion callbacks to a listener object as engine messages.
 * Callbacks wait in one list until startSDK() has succeeded after initSDK() and a listener is
 * named. Whoever completes that condition, a deliver call or startSDK(), takes the list under the
 * mutex and sends it after unlocking. The mutex is not recursive and add() locks it, so add() and
 * send() must be called without holding it.
 */
#include "platform/sdks/attribution/Attribution.h"

#include "platform/engine/Engine.h"
#include "platform/engine/JsonWriter.h"
#include "platform/engine/Log.h"
#include "platform/sdks/common/JsonText.h"

namespace vendor::attribution {

// A linear search in which the first match wins. An absent key gives the same empty string as an
// empty value.
std::string Record::field(std::string_view key) const {
    for (const auto& [k, v] : fields)
        if (k == key) return v;
    return {};
}

// Absent parts are left out of the line, but an empty map that was sent still appears as an empty
// "values" object. An event "win" with level 3 gives time, type "event", name "win" and values
// {"level":"3"}, in that order.
std::string Record::toJsonLine() const {
    engine::JsonWriter line;
    line.beginObject().member("time", timeMillis).member("type", type);
    if (!name.empty()) line.member("name", name);
    for (const auto& [key, value] : fields) line.member(key, value);
    // Tests for presence, not amount, so a revenue of 0 is still written.
    if (revenue) line.member("revenue", *revenue);
    if (values) {
        line.key("values").beginObject();
        for (const auto& [key, value] : *values) line.member(key, value);
        line.endObject();
    }
    line.endObject();
    return std::move(line).text();
}

// Records already in memory are not written again; the file gets those added from here on.
void Attribution::writeTo(std::filesystem::path file) {
    std::lock_guard<std::mutex> lock(mutex_);
    file_.open(std::move(file));
}

void Attribution::add(Record record) {
    record.timeMillis = recordTime();
    std::lock_guard<std::mutex> lock(mutex_);
    // The line is made before the record is moved away, and under the same lock as the push, so
    // file and memory keep the same order.
    file_.append(record.toJsonLine());
    records_.push_back(std::move(record));
}

// The caller must hold mutex_. Until the service is started with a listener, the list stays
// untouched; after that the exchange empties it in the same step, so no callback is handed out
// twice.
std::vector<std::pair<std::string, std::string>> Attribution::takeConversionsLocked() {
    if (!started_ || listener_.empty()) return {};
    return std::exchange(conversions_, {});
}

void Attribution::send(const std::vector<std::pair<std::string, std::string>>& callbacks) {
    if (callbacks.empty()) return;
    std::string listener;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        listener = listener_;
    }
    // With no current engine the conversion is still recorded, but no message goes out.
    engine::Engine* eng = engine::Engine::current();
    for (const auto& [method, text] : callbacks) {
        Record r;
        r.type = method == "onConversionDataSuccess" ? "conversion" : "conversion_failure";
        r.fields = {{"listener", listener}};
        add(std::move(r));
        if (eng) eng->sendMessage(listener, method, text);
    }
}

void Attribution::deliverConversionData(std::string payload) {
    // Conversion data is one JSON object; anything else reaches the listener as a failure, never as data.
    if (auto members = json::readObject(payload); !members) {
        engine::Log::warning("attribution: conversion data is not a JSON object: " + members.error());
        deliverConversionFailure("conversion data is not a JSON object: " + members.error());
        return;
    }
    std::vector<std::pair<std::string, std::string>> now;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The original text is queued rather than the parsed members, which served only as a
        // check. Queuing and taking share one lock, and before the start the taken list is empty,
        // so send() returns at once.
        conversions_.emplace_back("onConversionDataSuccess", std::move(payload));
        now = takeConversionsLocked();
    }
    send(now);
}

void Attribution::deliverConversionFailure(std::string error) {
    std::vector<std::pair<std::string, std::string>> now;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        conversions_.emplace_back("onConversionDataFail", std::move(error));
        now = takeConversionsLocked();
    }
    send(now);
}

void Attribution::setHost(std::string prefix, std::string hostName) {
    Record r;
    r.type = "set_host";
    r.fields = {{"prefix", std::move(prefix)}, {"host", std::move(hostName)}};
    add(std::move(r));
}

// Changes a flag and, unlike the other setters here, leaves no record.
void Attribution::setIsDebug(bool debug) {
    std::lock_guard<std::mutex> lock(mutex_);
    debug_ = debug;
}

void Attribution::initSDK(std::string devKey, std::string appId, std::string listenerObject) {
    // Built before the moves below empty the strings. Of the key, the record tells just whether it
    // was given.
    Record r;
    r.type = "init";
    r.name = appId;
    r.fields = {{"dev_key", devKey.empty() ? "missing" : "given"}, {"listener", listenerObject}};
    {
        std::lock_guard<std::mutex> lock(mutex_);
        devKey_ = std::move(devKey);
        appId_ = std::move(appId);
        listener_ = std::move(listenerObject);
        initialised_ = true;
    }
    add(std::move(r));
}

void Attribution::startSDK() {
    std::string refusal;
    std::vector<std::pair<std::string, std::string>> now;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The first failing test names the reason: with both key and app id empty, it is "no
        // developer key".
        if (!initialised_) refusal = "not initialised";
        else if (devKey_.empty()) refusal = "no developer key";
        else if (appId_.empty()) refusal = "no app id";
        else started_ = true;
        if (started_) now = takeConversionsLocked();
    }
    Record r;
    if (!refusal.empty()) {
        engine::Log::warning("attribution: start refused: " + refusal);
        r.type = "start_refused";
        r.fields = {{"reason", refusal}};
        add(std::move(r));
        return;
    }
    r.type = "start";
    // Recorded before sending, so that "start" precedes the "conversion" records it releases.
    add(std::move(r));
    send(now);
}

void Attribution::sendEvent(std::string name, std::optional<Values> values) {
    Record r;
    r.type = "event";
    r.name = std::move(name);
    r.values = std::move(values);
    add(std::move(r));
}

// Keeps no state: logAdRevenue() does not check whether this was called.
void Attribution::startAdRevenueConnector() {
    Record r;
    r.type = "ad_revenue_connector";
    add(std::move(r));
}

void Attribution::setAdRevenueDebug(bool debug) {
    Record r;
    r.type = "ad_revenue_debug";
    r.fields = {{"debug", debug ? "true" : "false"}};
    add(std::move(r));
}

void Attribution::logAdRevenue(std::string monetizationNetwork, std::string mediationNetwork, double revenue,
                               std::string currency, Values parameters) {
    Record r;
    r.type = "ad_revenue";
    r.name = std::move(monetizationNetwork);
    r.fields = {{"mediation", std::move(mediationNetwork)}, {"currency", std::move(currency)}};
    r.revenue = revenue;
    // Set even when the map is empty, unlike sendEvent(), where the caller can pass no map at all.
    r.values = std::move(parameters);
    add(std::move(r));
}

void Attribution::attributeAndOpenStore(std::string appId, std::string campaign, Values parameters,
                                        std::string listenerObject) {
    // A desktop has no store to open: the request is recorded, and nothing answers the listener.
    Record r;
    r.type = "open_store";
    r.name = std::move(appId);
    r.fields = {{"campaign", std::move(campaign)}, {"listener", std::move(listenerObject)}};
    r.values = std::move(parameters);
    add(std::move(r));
}

void Attribution::recordCrossPromoteImpression(std::string appId, std::string campaign, Values parameters) {
    Record r;
    r.type = "cross_promo_impression";
    r.name = std::move(appId);
    r.fields = {{"campaign", std::move(campaign)}};
    r.values = std::move(parameters);
    add(std::move(r));
}

// For {"a":"x","b":5,"c":null} the map holds a with "x", b with "5" and c with none.
engine::Result<ConversionMap> Attribution::conversionDataToMap(std::string_view text) {
    auto members = json::readObject(text);
    if (!members) return members.propagate();
    ConversionMap map;
    map.reserve(members->size());
    for (auto& m : members.value()) {
        // Decided by kind, because a null's text is the word null, which a quoted "null" would
        // also give.
        if (m.kind == json::Kind::Null) map.emplace_back(std::move(m.key), std::nullopt);
        else map.emplace_back(std::move(m.key), std::move(m.text));
    }
    return map;
}

void Attribution::log(std::string_view method, std::string_view text) {
    engine::Log::debug("attribution: " + std::string(method) + ": " + std::string(text));
}

// Returns a copy made under the lock, so the caller can walk it while other calls add records.
std::vector<Record> Attribution::records() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return records_;
}

std::vector<Record> Attribution::records(std::string_view type) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<Record> out;
    for (const auto& r : records_)
        if (r.type == type) out.push_back(r);
    return out;
}

bool Attribution::started() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return started_;
}

bool Attribution::debug() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return debug_;
}

}  // namespace vendor::attribution
