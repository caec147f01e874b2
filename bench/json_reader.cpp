// The SDK's JSON reader (MyJson::JsonDecoder) against the parsers a user would otherwise pick, in the
// same run, on three documents:
//   - "config": a remote-configuration payload of about 85 KB (below);
//   - "escapes": texts and keys full of escapes, \u escapes and surrogate pairs, with raw UTF-8 between;
//   - "numbers": lists and records of numbers of every form (integers, decimals, exponents, 17 digits).
// Each case is a parse plus a full walk of the result (every node visited, every number added, every
// string and key measured), so a lazy parser pays for what it skipped and a tree pays for its walk:
//   - JsonDecoder walked with borrowed views (JsonView), and JsonDecoder-values walked with owning
//     JsonValues (a shared reference per node);
//   - nlohmann::json; RapidJSON in its default mode and in its exact-number mode (full precision);
//   - simdjson's DOM and its on-demand front, each with one parser reused and a padded copy of the text.
// Before any case runs, every parser's walk of every document must agree with JsonDecoder's: node count,
// string bytes and key bytes exactly, and the numbers exactly too (RapidJSON's default mode rounds some
// numbers differently, so its sum only within 1e-12 relative). The lookup cases read a country's member,
// then one field of it, in the big country-keyed dictionary, as the ad rules read it (ns per lookup).
// The program runs its cases in random order unless told otherwise (--benchmark_enable_random_interleaving),
// so that drift on a shared machine spreads over all of them. The summary prints the medians, with the
// time ratio of JsonDecoder to each peer (below 1: JsonDecoder is faster).
//
// The config payload is generated here, deterministically, from the shapes of the remote values: ad
// configurations keyed by country groups and media-campaign prefixes, placement lists of ad-unit ids,
// per-placement rules, step and interval lists, promotion lists whose texts carry escapes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <nlohmann/json.hpp>
#include <rapidjson/document.h>
#include <simdjson.h>
#include <string>
#include <vector>

#include "bench/BenchSummary.h"
#include "sdk/core/JsonDecoder.h"
#include "sdk/core/JsonView.h"

namespace {

class Random {
public:
    std::uint32_t next() {
        state_ = state_ * 1664525u + 1013904223u;
        return state_ >> 8;
    }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }

private:
    std::uint32_t state_ = 20240601u;
};

const char* const kCountries[] = {
    "us", "gb", "vn", "th", "ru", "br", "in", "id", "ph", "mx", "de", "fr", "it", "es", "pt", "pl", "tr", "ua",
    "kr", "jp", "cn", "tw", "hk", "sg", "my", "au", "nz", "ca", "ar", "cl", "co", "pe", "ve", "eg", "sa", "ae",
    "ir", "iq", "pk", "bd", "lk", "np", "ng", "ke", "za", "ma", "dz", "tn", "ro", "hu", "cz", "sk", "at", "ch",
    "be", "nl", "se", "no", "dk", "fi", "ie", "il", "gr", "bg", "rs", "hr", "kz", "uz", "by", "az"};
const char* const kCampaigns[] = {"fb_", "tiktok", "gg_uac_", "applovin_", "unity_", "mintegral_", "ironsrc_"};
const char* const kPlacements[] = {"default", "game_end", "home_back", "level_win", "level_lose", "setting",
                                   "shop", "unlock", "splash", "resume", "replay", "theme", "skill_item"};

// Appends every part; numbers go in through num().
template <class... Parts>
void put(std::string& out, const Parts&... parts) {
    (out.append(parts), ...);
}
std::string num(int value) { return std::to_string(value); }

std::string countryGroup(Random& r) {
    std::string group = kCountries[r.below(std::size(kCountries))];
    for (int extra = r.below(3); extra > 0; --extra) put(group, ",", kCountries[r.below(std::size(kCountries))]);
    return group;
}

std::string networkList(Random& r) {
    static const int kNetworks[] = {0, 3, 8, 9, 10, 20, 60};
    std::string s;
    for (int i = 0, n = 1 + r.below(3); i < n; ++i) put(s, i ? "," : "", num(kNetworks[r.below(7)]));
    return s;
}

std::string stepList(Random& r) {
    std::string s;
    put(s, "cir:", networkList(r), "#re:", networkList(r));
    return s;
}

std::string adUnits(Random& r, const char* prefix, int count) {
    std::string s;
    for (int i = 0; i < count; ++i) put(s, i ? ";" : "", prefix, num(1000000000 + r.below(900000000)));
    return s;
}

void fullConfig(std::string& out, Random& r, bool complete) {
    put(out, "{\"fullTotalOfday\":", num(20 + r.below(40)), ",\"fullLevelStart\":", num(1 + r.below(5)),
        ",\"fullDeltatime\":", num(15 + r.below(60)), ",\"step_show_full\":\"", stepList(r), "\"");
    if (complete) {
        put(out, ",\"fullSessionStart\":1,\"fullTimeStart\":", num(10 + r.below(50)),
            ",\"fullFlagFor2vscl\":7,\"defaultFullNumover\":1,\"fullShowPlaying\":0,\"fullExcluseRun\":\"\"",
            ",\"fullImgDeltatime\":", num(60 + r.below(60)), ",\"loadMaxLow\":0");
        put(out, ",\"cf_open_ad_deltime\":", num(r.below(100)), ".", num(r.below(100)),
            ",\"ad_va_divide\":1e6,\"bnAutoReload\":-1,\"fullRatio\":-0.35");
        put(out, ",\"interval_showfull\":\"1,5,2;6,1000,", num(1 + r.below(3)), "\"");
        put(out, ",\"steplevel_showfull\":\"1;3;", stepList(r), "&4;999;", stepList(r), "\"");
        put(out, ",\"special_con\":{\"type\":0,\"data\":[");
        for (int i = 0, n = 1 + r.below(3); i < n; ++i) {
            put(out, i ? "," : "", "{\"start\":", num(i * 5 + 1), ",\"end\":", num(i * 5 + 4), ",\"delta\":2,\"full\":\"",
                stepList(r), "\",\"gift\":\"", stepList(r), "\"}");
        }
        put(out, "]}");
    }
    put(out, "}");
}

std::string makePayload() {
    Random r;
    std::string out = "{";

    // The big country-keyed ad configuration.
    put(out, "\"ads_full_android\":{\"default\":");
    fullConfig(out, r, true);
    for (int i = 0; i < 200; ++i) {
        put(out, ",\"", countryGroup(r));
        if (i % 4 == 0) put(out, ",", kCampaigns[r.below(std::size(kCampaigns))]);
        put(out, "_", num(i), "\":");
        fullConfig(out, r, i % 3 == 0);
    }
    put(out, "}");

    put(out, ",\"ads_region_android\":{\"default\":{\"maskAdsStatus\":7,\"bnReload\":36000,\"bnChangeCl\":15,"
             "\"step_show_banner\":\"cir:0#re:0\",\"interval_showcl\":\"1,1000,2\",\"step_show_native\":\"0,10\","
             "\"giftTotalOfday\":100,\"giftDeltatime\":5,\"step_show_gift\":\"cir:0#re:3\",\"cf_open_ad_typen\":4,"
             "\"is_log_admob_va2af\":1,\"ad_va_divide\":1000000}");
    for (int i = 0; i < 30; ++i)
        put(out, ",\"", countryGroup(r), "\":{\"giftDeltatime\":", num(1 + r.below(9)), ",\"step_show_gift\":\"",
            stepList(r), "\"}");
    put(out, "}");

    // Placement lists of ad-unit ids, per format.
    const char* const formats[] = {"cf_full", "cf_gift", "cf_banner", "cf_native_cl", "cf_nativefull", "cf_openad"};
    put(out, ",\"cf_ids_placement\":{");
    for (int f = 0; f < 6; ++f) {
        put(out, f ? "," : "", "\"", formats[f], "\":{");
        for (int p = 0; p < static_cast<int>(std::size(kPlacements)); ++p) {
            put(out, p ? "," : "", "\"full_", kPlacements[p], "\":{\"idx_high_priority\":", num(r.below(3)),
                ",\"list\":\"", adUnits(r, "ca-app-pub-0000000000000000/", 1 + r.below(4)), "\"}");
        }
        put(out, "}");
    }
    put(out, "}");

    // Per-placement rules.
    put(out, ",\"cf_ads_placement\":{");
    for (int p = 0; p < static_cast<int>(std::size(kPlacements)); ++p) {
        put(out, p ? "," : "", "\"cl_", kPlacements[p], ",full_", kPlacements[p], "\":{\"flag\":", num(r.below(2)),
            ",\"lv\":", num(r.below(10)), ",\"num\":", num(r.below(5)),
            ",\"del_time\":30,\"over\":1,\"apply_interval\":1,\"type_ad\":0}");
    }
    put(out, "}");

    // Other networks.
    put(out, ",\"mytarget_ad_placement\":{\"default\":{\"cf_banner\":\"", adUnits(r, "", 3), "\",\"cf_full\":\"",
        adUnits(r, "", 3), "\",\"cf_gift\":\"", adUnits(r, "", 3), "\"}}");
    put(out, ",\"yandex_ad_placement\":{\"default\":{\"cf_banner\":\"", adUnits(r, "R-M-", 3), "\",\"cf_full\":\"",
        adUnits(r, "R-M-", 3), "\"}}");

    // Promotion lists: texts with escapes, URLs with escaped slashes.
    put(out, ",\"cf_game_promo_android\":{\"ver\":3,\"games\":[");
    for (int g = 0; g < 40; ++g) {
        const std::string id = num(g);
        put(out, g ? "," : "", "{\"name\":\"Drum Pad ", id, "\",\"pkg\":\"com.example.drumpad", id,
            "\",\"icon\":\"https:\\/\\/cdn.example.com\\/dp", id, "\\/i1.png,https:\\/\\/cdn.example.com\\/dp", id,
            "\\/i2.png\",\"link\":\"\",\"des\":\"Make \\\"beats\\\"\\nCaf\\u00e9 mix \\ud83c\\udfb5 #", id,
            "\",\"ad_h\":\"https://cdn.example.com/dp/h.jpg\",\"rating\":", num(3 + r.below(2)), ".",
            num(r.below(10)), "}");
    }
    put(out, "]}");
    put(out, ",\"cf_more_game_android\":{\"id\":5,\"games\":[");
    for (int g = 0; g < 20; ++g) {
        put(out, g ? "," : "", "{\"name\":\"Beat\\t", num(g), "\",\"gameId\":\"", num(100 + g), "\",\"isStatic\":",
            num(g % 2), ",\"linkStore\":\"https://example.com/store/apps/details?id=com.example.beat", num(g), "\"}");
    }
    put(out, "]}}");
    return out;
}

// Texts of every kind of escape, keys with escapes too, raw UTF-8 between them. Only valid surrogate
// pairs: the strict parsers refuse a lone surrogate.
std::string makeEscapes() {
    Random r;
    static const char* const kPieces[] = {
        "drum ", "beat loop ", "\\n", "\\t", "\\\"", "\\\\", "\\/", "\\b\\f\\r", "\\u00e9", "\\u00E9t\\u00e9 ",
        "\\u4e2d\\u6587", "\\ud83c\\udfb5", "\\ud83d\\ude00", "\\u0041\\u0042", "caf\xc3\xa9 ", "\xe2\x99\xaa ",
        "\\u20ac5 ", "https:\\/\\/cdn.example.com\\/", "\\\"quoted\\\" ", "tab\\tsep "};
    auto text = [&](int pieces) {
        std::string s;
        for (int i = 0; i < pieces; ++i) s += kPieces[r.below(std::size(kPieces))];
        return s;
    };
    std::string out = "{\"ver\":2,\"messages\":[";
    for (int m = 0; m < 400; ++m) {
        put(out, m ? "," : "", "{\"id\":", num(m), ",\"t\\u00edtulo\":\"", text(3), "\",\"body\":\"", text(12 + r.below(12)),
            "\",\"k\\\"", num(m % 7), "\":\"", text(1), "\",\"tags\":[");
        for (int t = 0, n = 1 + r.below(4); t < n; ++t) put(out, t ? "," : "", "\"", text(1 + r.below(2)), "\"");
        put(out, "],\"seen\":", m % 3 ? "true" : "false", ",\"reply\":", m % 5 ? "null" : "\"\\u2713\"", "}");
    }
    put(out, "]}");
    return out;
}

// Numbers of every form the strict grammar allows: integers (small, negative, up to 16 digits),
// decimals of a few digits, exponents of both signs and cases, and doubles printed with 17 digits.
std::string makeNumbers() {
    Random r;
    char buffer[64];
    auto number = [&]() -> std::string {
        switch (r.below(7)) {
            case 0: return num(r.below(1000));
            case 1: return "-" + num(r.below(100000));
            case 2: return std::to_string(1000000000000000LL + static_cast<long long>(r.next()) * 997);
            case 3: std::snprintf(buffer, sizeof buffer, "%d.%02d", r.below(1000), r.below(100)); return buffer;
            case 4:
                std::snprintf(buffer, sizeof buffer, "%d.%de%s%d", 1 + r.below(9), r.below(100000), r.below(2) ? "-" : "+",
                              r.below(30));
                return buffer;
            case 5: std::snprintf(buffer, sizeof buffer, "-%d.%dE%d", r.below(10), r.below(1000), r.below(300)); return buffer;
            default:
                std::snprintf(buffer, sizeof buffer, "%.17g", (r.next() / 16777216.0) * std::pow(10.0, r.below(40) - 20));
                return buffer;
        }
    };
    std::string out = "{\"series\":[";
    for (int s = 0; s < 60; ++s) {
        put(out, s ? "," : "", "[");
        for (int i = 0; i < 60; ++i) put(out, i ? "," : "", number());
        put(out, "]");
    }
    put(out, "],\"points\":[");
    for (int p = 0; p < 600; ++p) put(out, p ? "," : "", "{\"x\":", number(), ",\"y\":", number(), ",\"w\":", number(), "}");
    put(out, "]}");
    return out;
}

struct Document {
    const char* name;
    std::string text;
};

const std::vector<Document>& documents() {
    static const std::vector<Document> docs = {
        {"config", makePayload()}, {"escapes", makeEscapes()}, {"numbers", makeNumbers()}};
    return docs;
}

const std::string& payload() { return documents()[0].text; }

// What a full walk sees; every parser's must be the same. The sum of numbers depends on the order of
// the members (nlohmann::json sorts them), so the numbers are also summed as bit patterns, which is exact
// and independent of the order (zero counted without its sign: some parsers read "-0" as an integer).
struct Tally {
    std::size_t nodes = 0;
    double sum = 0;
    std::uint64_t numberBits = 0;
    std::size_t stringBytes = 0;
    std::size_t keyBytes = 0;

    void number(double value) {
        sum += value;
        const double unsignedZero = value + 0.0;
        std::uint64_t bits;
        std::memcpy(&bits, &unsignedZero, sizeof bits);
        numberBits += bits;
    }
};

// ---- the walks ----

// The reader's walks, one code for both kinds: over JsonValue every child and iteration step shares the
// ownership of the tree; over JsonView nothing is counted per node.
template <class Value>
void walkReader(const Value& value, Tally& t) {
    ++t.nodes;
    switch (value.type()) {
        case MyJson::JsonType::Number: t.number(value.asNumber()); break;
        case MyJson::JsonType::String: t.stringBytes += value.asString().size(); break;
        case MyJson::JsonType::List:
            for (const auto& element : value.elements()) walkReader<Value>(element, t);
            break;
        case MyJson::JsonType::Dictionary:
            for (const auto& [key, member] : value.members()) {
                t.keyBytes += key.size();
                walkReader<Value>(member, t);
            }
            break;
        default: break;
    }
}

void walk(const MyJson::JsonValue& value, Tally& t) { walkReader(value, t); }
void walk(MyJson::JsonView value, Tally& t) { walkReader(value, t); }

void walk(const nlohmann::json& value, Tally& t) {
    ++t.nodes;
    switch (value.type()) {
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
        case nlohmann::json::value_t::number_float: t.number(value.get<double>()); break;
        case nlohmann::json::value_t::string: t.stringBytes += value.get_ref<const std::string&>().size(); break;
        case nlohmann::json::value_t::array:
            for (const nlohmann::json& element : value) walk(element, t);
            break;
        case nlohmann::json::value_t::object:
            for (const auto& [key, member] : value.items()) {
                t.keyBytes += key.size();
                walk(member, t);
            }
            break;
        default: break;
    }
}

void walk(const rapidjson::Value& value, Tally& t) {
    ++t.nodes;
    switch (value.GetType()) {
        case rapidjson::kNumberType: t.number(value.GetDouble()); break;
        case rapidjson::kStringType: t.stringBytes += value.GetStringLength(); break;
        case rapidjson::kArrayType:
            for (const rapidjson::Value& element : value.GetArray()) walk(element, t);
            break;
        case rapidjson::kObjectType:
            for (const auto& member : value.GetObject()) {
                t.keyBytes += member.name.GetStringLength();
                walk(member.value, t);
            }
            break;
        default: break;
    }
}

void walk(simdjson::dom::element value, Tally& t) {
    ++t.nodes;
    switch (value.type()) {
        case simdjson::dom::element_type::INT64: t.number(static_cast<double>(int64_t(value))); break;
        case simdjson::dom::element_type::UINT64: t.number(static_cast<double>(uint64_t(value))); break;
        case simdjson::dom::element_type::DOUBLE: t.number(double(value)); break;
        case simdjson::dom::element_type::STRING: t.stringBytes += value.get_string_length().value_unsafe(); break;
        case simdjson::dom::element_type::ARRAY:
            for (simdjson::dom::element element : simdjson::dom::array(value)) walk(element, t);
            break;
        case simdjson::dom::element_type::OBJECT:
            for (simdjson::dom::key_value_pair member : simdjson::dom::object(value)) {
                t.keyBytes += member.key.size();
                walk(member.value, t);
            }
            break;
        default: break;
    }
}

// On demand, the walk is the parse: each value is read as it is reached.
simdjson::error_code walk(simdjson::ondemand::value& value, Tally& t) {
    using simdjson::ondemand::json_type;
    ++t.nodes;
    json_type type;
    if (auto error = value.type().get(type)) return error;
    switch (type) {
        case json_type::number: {
            double number;
            if (auto error = value.get_double().get(number)) return error;
            t.number(number);
            return simdjson::SUCCESS;
        }
        case json_type::string: {
            std::string_view text;
            if (auto error = value.get_string().get(text)) return error;
            t.stringBytes += text.size();
            return simdjson::SUCCESS;
        }
        case json_type::array: {
            simdjson::ondemand::array array;
            if (auto error = value.get_array().get(array)) return error;
            for (auto result : array) {
                simdjson::ondemand::value element;
                if (auto error = result.get(element)) return error;
                if (auto error = walk(element, t)) return error;
            }
            return simdjson::SUCCESS;
        }
        case json_type::object: {
            simdjson::ondemand::object object;
            if (auto error = value.get_object().get(object)) return error;
            for (auto result : object) {
                simdjson::ondemand::field field;
                if (auto error = std::move(result).get(field)) return error;
                std::string_view key;
                if (auto error = field.unescaped_key().get(key)) return error;
                t.keyBytes += key.size();
                if (auto error = walk(field.value(), t)) return error;
            }
            return simdjson::SUCCESS;
        }
        case json_type::boolean: {
            bool flag;
            return value.get_bool().get(flag);
        }
        case json_type::null: return value.is_null() ? simdjson::SUCCESS : simdjson::INCORRECT_TYPE;
    }
    return simdjson::SUCCESS;
}

// ---- parse plus walk, one function per parser; false when the parser refused the text ----

struct Parsers {
    explicit Parsers(const std::string& text) : padded(text) {}
    simdjson::padded_string padded;
    simdjson::dom::parser dom;
    simdjson::ondemand::parser onDemand;
};

bool parseWalkJsonDecoder(const std::string& text, Parsers&, Tally& t) {
    MyJson::JsonDecoder decoder;
    const MyJson::JsonValue root = decoder.Decode(text);
    walk(root.view(), t);
    return !decoder.errorMessage;
}

bool parseWalkJsonDecoderValues(const std::string& text, Parsers&, Tally& t) {
    MyJson::JsonDecoder decoder;
    const MyJson::JsonValue root = decoder.Decode(text);
    walk(root, t);
    return !decoder.errorMessage;
}

bool parseWalkNlohmann(const std::string& text, Parsers&, Tally& t) {
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded()) return false;
    walk(root, t);
    return true;
}

template <unsigned kFlags>
bool parseWalkRapidJSON(const std::string& text, Parsers&, Tally& t) {
    rapidjson::Document root;
    root.Parse<kFlags>(text.data(), text.size());
    if (root.HasParseError()) return false;
    walk(root, t);
    return true;
}

bool parseWalkSimdjsonDom(const std::string&, Parsers& p, Tally& t) {
    simdjson::dom::element root;
    if (p.dom.parse(p.padded).get(root)) return false;
    walk(root, t);
    return true;
}

bool parseWalkSimdjsonOnDemand(const std::string&, Parsers& p, Tally& t) {
    simdjson::ondemand::document doc;
    if (p.onDemand.iterate(p.padded).get(doc)) return false;
    simdjson::ondemand::value root;
    if (doc.get_value().get(root)) return false;
    return walk(root, t) == simdjson::SUCCESS;
}

using ParseWalk = bool (*)(const std::string&, Parsers&, Tally&);

struct Parser {
    const char* name;
    ParseWalk run;
    bool exactNumbers;
};

const Parser kParsers[] = {
    {"JsonDecoder", parseWalkJsonDecoder, true},
    {"JsonDecoder-values", parseWalkJsonDecoderValues, true},
    {"nlohmann", parseWalkNlohmann, true},
    {"RapidJSON", parseWalkRapidJSON<rapidjson::kParseDefaultFlags>, false},
    {"RapidJSON-exact", parseWalkRapidJSON<rapidjson::kParseFullPrecisionFlag>, true},
    {"simdjson-dom", parseWalkSimdjsonDom, true},
    {"simdjson-ondemand", parseWalkSimdjsonOnDemand, true},
};

std::string caseName(const Document& doc, const Parser& parser) {
    return std::string("ParseWalk/") + doc.name + "/" + parser.name;
}

void runParseWalk(benchmark::State& state, const Document* doc, const Parser* parser) {
    Parsers parsers(doc->text);
    for (auto _ : state) {
        Tally t;
        if (!parser->run(doc->text, parsers, t)) {
            state.SkipWithError("the parser refused the text");
            break;
        }
        benchmark::DoNotOptimize(t);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(doc->text.size()));
}

// Every parser must walk every document to the same figures as JsonDecoder, or the comparison means
// nothing. Prints the disagreement and answers false.
bool allAgree() {
    bool agree = true;
    for (const Document& doc : documents()) {
        Parsers parsers(doc.text);
        Tally ours;
        if (!kParsers[0].run(doc.text, parsers, ours)) {
            std::fprintf(stderr, "json_reader: JsonDecoder refuses the %s document\n", doc.name);
            return false;
        }
        for (const Parser& parser : kParsers) {
            Tally theirs;
            const bool read = parser.run(doc.text, parsers, theirs);
            const bool sameNumbers = parser.exactNumbers ? theirs.numberBits == ours.numberBits
                                                         : std::fabs(theirs.sum - ours.sum) <= 1e-12 * std::fabs(ours.sum);
            if (!read || theirs.nodes != ours.nodes || theirs.stringBytes != ours.stringBytes ||
                theirs.keyBytes != ours.keyBytes || !sameNumbers) {
                std::fprintf(stderr,
                             "json_reader: %s reads the %s document differently%s: %zu nodes, sum %.17g, %zu string "
                             "bytes, %zu key bytes; JsonDecoder: %zu, %.17g, %zu, %zu\n",
                             parser.name, doc.name, read ? "" : " (refused)", theirs.nodes, theirs.sum,
                             theirs.stringBytes, theirs.keyBytes, ours.nodes, ours.sum, ours.stringBytes, ours.keyBytes);
                agree = false;
            }
        }
    }
    return agree;
}

// The country keys of the big dictionary, in order, as the lookups use them.
const std::vector<std::string>& countryKeys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> out;
        for (const auto& [key, value] : MyJson::JsonDecoder::DecodeText(payload())["ads_full_android"].members())
            out.emplace_back(key);
        return out;
    }();
    return keys;
}

// ---- lookup: root["ads_full_android"][country]["fullDeltatime"] for every country key ----

void setLookups(benchmark::State& state) {
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(countryKeys().size()));
}

void BM_Lookup_JsonDecoder(benchmark::State& state) {
    const MyJson::JsonValue byCountry = MyJson::JsonDecoder::DecodeText(payload())["ads_full_android"];
    for (auto _ : state) {
        double sum = 0;
        for (const std::string& key : countryKeys()) sum += byCountry[key]["fullDeltatime"].asNumber();
        benchmark::DoNotOptimize(sum);
    }
    setLookups(state);
}
BENCHMARK(BM_Lookup_JsonDecoder);

void BM_Lookup_nlohmann(benchmark::State& state) {
    const nlohmann::json root = nlohmann::json::parse(payload());
    const nlohmann::json& byCountry = root["ads_full_android"];
    for (auto _ : state) {
        double sum = 0;
        for (const std::string& key : countryKeys()) {
            auto country = byCountry.find(key);
            auto field = country->find("fullDeltatime");
            sum += field->get<double>();
        }
        benchmark::DoNotOptimize(sum);
    }
    setLookups(state);
}
BENCHMARK(BM_Lookup_nlohmann);

void BM_Lookup_RapidJSON(benchmark::State& state) {
    rapidjson::Document root;
    root.Parse(payload().data(), payload().size());
    const rapidjson::Value& byCountry = root["ads_full_android"];
    for (auto _ : state) {
        double sum = 0;
        for (const std::string& key : countryKeys()) {
            auto country = byCountry.FindMember(rapidjson::StringRef(key.data(), key.size()));
            auto field = country->value.FindMember("fullDeltatime");
            sum += field->value.GetDouble();
        }
        benchmark::DoNotOptimize(sum);
    }
    setLookups(state);
}
BENCHMARK(BM_Lookup_RapidJSON);

void BM_Lookup_simdjson(benchmark::State& state) {
    const simdjson::padded_string text(payload());
    simdjson::dom::parser parser;
    simdjson::dom::element root = parser.parse(text);
    const simdjson::dom::object byCountry = root["ads_full_android"].get_object();
    for (auto _ : state) {
        double sum = 0;
        for (const std::string& key : countryKeys()) {
            double value = 0;
            if (byCountry.at_key(key)["fullDeltatime"].get(value) == simdjson::SUCCESS) sum += value;
        }
        benchmark::DoNotOptimize(sum);
    }
    setLookups(state);
}
BENCHMARK(BM_Lookup_simdjson);

// ---- the summary ----

class SummaryReporter : public BenchSummary {
protected:
    void summarize() override {
        std::printf("\nJSON reader: parse plus full walk, medians (time ratio = JsonDecoder's time / the peer's)\n");
        for (const Document& doc : documents()) {
            const std::string ours = caseName(doc, kParsers[0]);
            if (!result(ours)) continue;
            std::printf("  %s document, %zu bytes\n", doc.name, doc.text.size());
            for (const Parser& parser : kParsers) {
                const std::string name = caseName(doc, parser);
                if (!result(name)) continue;
                std::printf("    %-18s %9.1f us %8.1f MB/s", parser.name, nanoseconds(name) / 1e3,
                            counter(name, "bytes_per_second") / 1e6);
                if (name != ours) std::printf("   time ratio %.2f", nanoseconds(ours) / nanoseconds(name));
                std::printf("\n");
            }
        }
        const std::string ours = "BM_Lookup_JsonDecoder";
        if (!result(ours)) return;
        const double lookups = static_cast<double>(countryKeys().size());
        std::printf("  lookup in the config document's %zu-member dictionary, ns per lookup\n", countryKeys().size());
        std::printf("    %-18s %9.1f\n", "JsonDecoder", nanoseconds(ours) / lookups);
        for (const char* peer : {"nlohmann", "RapidJSON", "simdjson"}) {
            const std::string name = std::string("BM_Lookup_") + peer;
            if (!result(name)) continue;
            std::printf("    %-18s %9.1f   time ratio %.2f\n", peer, nanoseconds(name) / lookups,
                        nanoseconds(ours) / nanoseconds(name));
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (!initializeInterleaved(argc, argv)) return 1;

    if (!allAgree()) return 1;
    for (const Document& doc : documents())
        for (const Parser& parser : kParsers)
            benchmark::RegisterBenchmark(caseName(doc, parser).c_str(), runParseWalk, &doc, &parser);

    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
