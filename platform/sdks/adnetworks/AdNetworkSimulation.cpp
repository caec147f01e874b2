/*
 * Turns JSON text into a table of network models and answers how a given ad unit behaves. Reading
 * goes down level by level, from network to default and unit rules to the paid event, and each
 * level extends a path such as admob.units[0].latency for its error messages. The first error ends
 * the read, so a caller gets a complete simulation or none. Lookups then try a network's rules in
 * order with the wildcard matcher, falling back to the network's default or to the built-in one.
 */
#include "platform/sdks/adnetworks/AdNetworkSimulation.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <utility>

#include "platform/engine/Files.h"
#include "platform/sdks/common/JsonText.h"

namespace vendor::adsim {

namespace {

using json::Kind;
using json::Member;

// The longest latency or show time a file may ask for: an hour of frame time.
constexpr double kMaxSeconds = 3600.0;

const char* kindName(Kind kind) {
    switch (kind) {
        case Kind::Null: return "null";
        case Kind::Bool: return "a boolean";
        case Kind::Number: return "a number";
        case Kind::String: return "a string";
        case Kind::Object: return "an object";
        case Kind::Array: return "an array";
    }
    // Covers a Kind value that the switch does not list.
    return "a value";
}

engine::Error wrongKind(const std::string& path, const Member& m, const char* expected) {
    return engine::Error{path + ": expected " + expected + ", found " + kindName(m.kind)};
}

// The parse must consume the whole text and give a finite value; text such as 1e400, which
// overflows a double, yields nullopt.
std::optional<double> number(const Member& m) {
    if (m.kind != Kind::Number) return std::nullopt;
    double value = 0.0;
    const auto [end, ec] = std::from_chars(m.text.data(), m.text.data() + m.text.size(), value);
    if (ec != std::errc() || end != m.text.data() + m.text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Parsed directly as an integer, so large values keep every digit. Text such as 3.0 or 1e3 stops
// the parse early and is refused, even though its value is whole.
std::optional<int64_t> wholeNumber(const Member& m) {
    if (m.kind != Kind::Number) return std::nullopt;
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(m.text.data(), m.text.data() + m.text.size(), value);
    if (ec != std::errc() || end != m.text.data() + m.text.size()) return std::nullopt;
    return value;
}

// The kind is tested first so that a string or boolean gets a wrong-kind message, while a number
// out of range is quoted in the message. With zeroAllowed false, 0 is refused but 0.001 passes;
// 3600 itself passes in both cases.
engine::Result<double> seconds(const std::string& path, const Member& m, bool zeroAllowed) {
    if (m.kind != Kind::Number) return wrongKind(path, m, "a number of seconds");
    const auto value = number(m);
    if (!value || *value < 0.0 || (!zeroAllowed && *value == 0.0) || *value > kMaxSeconds)
        return engine::Error{path + ": " + m.text + " is not a number of seconds " +
                             (zeroAllowed ? "from 0" : "above 0") + " to 3600"};
    return *value;
}

engine::Result<bool> boolean(const std::string& path, const Member& m) {
    if (m.kind != Kind::Bool) return wrongKind(path, m, "true or false");
    return m.text == "true";
}

// Writes straight into paid, so members the object leaves out keep the values already there. After
// a failure paid may be partly updated, which does no harm here because readNetwork then drops the
// whole model.
engine::Status readPaid(const std::string& path, const Member& m, PaidValue& paid) {
    if (m.kind != Kind::Object) return wrongKind(path, m, "an object");
    auto members = json::readObject(m.text);
    if (!members) return members.propagate(path);
    for (const Member& p : *members) {
        const std::string at = path + "." + p.key;
        if (p.key == "precision") {
            const auto value = wholeNumber(p);
            // Tested before value is used: the string "2" gets the wrong-kind message, and the
            // number 7 gets the range message below.
            if (p.kind != Kind::Number) return wrongKind(at, p, "a whole number from 0 to 3");
            if (!value || *value < 0 || *value > 3) return engine::Error{at + ": " + p.text + " is not a precision from 0 to 3"};
            paid.precision = static_cast<int32_t>(*value);
        } else if (p.key == "currency") {
            if (p.kind != Kind::String) return wrongKind(at, p, "a currency code");
            // Starts from the length test and stays true only while each character is a capital:
            // USD passes, while usd and USDT fail.
            bool code = p.text.size() == 3;
            for (char c : p.text) code = code && c >= 'A' && c <= 'Z';
            if (!code) return engine::Error{at + ": '" + p.text + "' is not a currency code of three capital letters"};
            paid.currency = p.text;
        } else if (p.key == "micros") {
            if (p.kind != Kind::Number) return wrongKind(at, p, "a whole number of micros");
            const auto value = wholeNumber(p);
            // A number beyond the int64_t range fails to parse and leaves value empty, so it gets
            // the same message as a negative or fractional one.
            if (!value || *value < 0)
                return engine::Error{at + ": " + p.text + " is not a whole number of micros from 0 to 9223372036854775807"};
            paid.micros = *value;
        } else {
            return engine::Error{at + ": unknown member (known: precision, currency, micros)"};
        }
    }
    return engine::Status::success();
}

// A behaviour's members over `behaviour`; with `idOut`, the rule's "id" too.
engine::Status readBehaviour(const std::string& path, const Member& m, UnitBehaviour& behaviour,
                             std::string* idOut) {
    if (m.kind != Kind::Object) return wrongKind(path, m, "an object");
    auto members = json::readObject(m.text);
    if (!members) return members.propagate(path);
    bool hasId = false;
    for (const Member& b : *members) {
        const std::string at = path + "." + b.key;
        // With a null idOut, as for a network's default, "id" falls through to the unknown-member
        // error.
        if (b.key == "id" && idOut) {
            if (b.kind != Kind::String) return wrongKind(at, b, "a unit id or pattern");
            if (b.text.empty()) return engine::Error{at + ": the unit id is empty"};
            *idOut = b.text;
            hasId = true;
        } else if (b.key == "fills") {
            auto value = boolean(at, b);
            if (!value) return value.propagate();
            behaviour.fills = *value;
        } else if (b.key == "error") {
            if (b.kind != Kind::String) return wrongKind(at, b, "a text");
            behaviour.error = b.text;
        } else if (b.key == "latency") {
            auto value = seconds(at, b, true);
            if (!value) return value.propagate();
            behaviour.latencySeconds = *value;
        } else if (b.key == "showSeconds") {
            auto value = seconds(at, b, false);
            if (!value) return value.propagate();
            behaviour.showSeconds = *value;
        } else if (b.key == "closeButtonSeconds") {
            auto value = seconds(at, b, true);
            if (!value) return value.propagate();
            behaviour.closeButtonSeconds = *value;
        } else if (b.key == "watchedToEnd") {
            auto value = boolean(at, b);
            if (!value) return value.propagate();
            behaviour.watchedToEnd = *value;
        } else if (b.key == "paid") {
            // Merges into the paid value inherited from the default, so a rule can change micros
            // alone and keep the currency and precision.
            if (auto read = readPaid(at, b, behaviour.paid); !read) return read;
        } else {
            return engine::Error{at + ": unknown member (known: " + std::string(idOut ? "id, " : "") +
                                 "fills, error, latency, showSeconds, closeButtonSeconds, watchedToEnd, paid)"};
        }
    }
    // A rule left without an id would have an empty pattern, which matches nothing but an empty
    // unit id.
    if (idOut && !hasId) return engine::Error{path + ": the rule has no \"id\""};
    return engine::Status::success();
}

engine::Result<NetworkModel> readNetwork(const std::string& path, const Member& m) {
    if (m.kind != Kind::Object) return wrongKind(path, m, "an object");
    auto members = json::readObject(m.text);
    if (!members) return members.propagate(path);
    NetworkModel model;
    // The default first, wherever it stands: the unit rules start from it.
    for (const Member& n : *members) {
        // This pass takes nothing but the default; the second pass skips it and rejects any name
        // other than units.
        if (n.key != "default") continue;
        if (auto read = readBehaviour(path + ".default", n, model.defaults, nullptr); !read) return read.propagate();
    }
    for (const Member& n : *members) {
        if (n.key == "default") continue;
        const std::string at = path + "." + n.key;
        if (n.key != "units") return engine::Error{at + ": unknown member (known: default, units)"};
        if (n.kind != Kind::Array) return wrongKind(at, n, "an array of unit rules");
        auto rules = json::readArray(n.text);
        if (!rules) return rules.propagate(at);
        for (size_t i = 0; i < rules->size(); ++i) {
            // Each rule begins as a copy of the network's default: with a default latency of 2, a
            // rule that gives only "fills": false still has latency 2.
            UnitRule rule{{}, model.defaults};
            const std::string ruleAt = at + "[" + std::to_string(i) + "]";
            if (auto read = readBehaviour(ruleAt, (*rules)[i], rule.behaviour, &rule.pattern); !read)
                return read.propagate();
            model.units.push_back(std::move(rule));
        }
    }
    return model;
}

// A function-local static, so the reference handed out by behaviour() stays valid after the call;
// it is built from the member defaults of UnitBehaviour.
const UnitBehaviour& builtInDefault() {
    static const UnitBehaviour behaviour;
    return behaviour;
}

}  // namespace

bool matchesPattern(std::string_view pattern, std::string_view id) {
    // Greedy match with one point to come back to: the last '*' seen and where its run ended.
    size_t p = 0, s = 0, star = std::string_view::npos, resume = 0;
    while (s < id.size()) {
        // Tested before the literal comparison, so a '*' in the pattern is a wildcard even when
        // the id has a '*' at that place.
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = s;
        } else if (p < pattern.size() && pattern[p] == id[s]) {
            ++p;
            ++s;
        } else if (star != std::string_view::npos) {
            // On a mismatch the last '*' takes one more character and matching restarts just after
            // it. For a*c against abcc, the star first takes nothing, then b, then bc, after which
            // the final c matches. Earlier stars need no second try, since the last one can absorb
            // any extra characters.
            p = star + 1;
            s = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // The id is used up here, so it matches only if the pattern is too, once trailing stars have
    // matched nothing.
    return p == pattern.size();
}

engine::Result<AdNetworkSimulation> AdNetworkSimulation::fromJson(std::string_view text) {
    auto members = json::readObject(text);
    if (!members) return members.propagate("not a JSON object");
    AdNetworkSimulation simulation;
    for (const Member& m : *members) {
        if (m.key.empty()) return engine::Error{"a network has an empty name"};
        auto model = readNetwork(m.key, m);
        if (!model) return model.propagate();
        simulation.setNetwork(m.key, std::move(model).value());
    }
    return simulation;
}

engine::Result<AdNetworkSimulation> AdNetworkSimulation::fromFile(const std::filesystem::path& file) {
    auto text = engine::Files::readText(file);
    if (!text) return text.propagate();
    return fromJson(*text);
}

// The reference points into networks_ or to the built-in default, so it must not be kept across a
// setNetwork call that replaces the same network. Rule order matters: a "*" rule placed first
// hides those after it.
const UnitBehaviour& AdNetworkSimulation::behaviour(std::string_view network, std::string_view unitId) const {
    // Written with this-> because the parameter named network hides the method.
    const NetworkModel* model = this->network(network);
    if (!model) return builtInDefault();
    for (const UnitRule& rule : model->units)
        if (matchesPattern(rule.pattern, unitId)) return rule.behaviour;
    return model->defaults;
}

// Replaces the whole model when the name is already present; rules are not merged.
void AdNetworkSimulation::setNetwork(std::string name, NetworkModel model) {
    networks_.insert_or_assign(std::move(name), std::move(model));
}

const NetworkModel* AdNetworkSimulation::network(std::string_view name) const {
    // The map's transparent comparator lets find take the string_view without building a
    // std::string.
    const auto found = networks_.find(name);
    return found == networks_.end() ? nullptr : &found->second;
}

}  // namespace vendor::adsim
