// The SDK's JSON reader (MyJson::JsonDecoder) against the parsers a user would otherwise pick, in the
// same run, on one remote-configuration payload of about 85 KB:
//   - decode: the whole text into a tree, the tree freed again (MB/s through SetBytesProcessed);
//   - lookup: a country's member, then one field of it, in the big country-keyed dictionary, as the
//     ad rules read it (ns per lookup).
// After the run a summary prints MB/s (10^6 bytes per second) and ns per lookup of each, with the ratio
// of JsonDecoder to each peer.
//
// The payload is generated here, deterministically, from the shapes of the remote values: ad
// configurations keyed by country groups and media-campaign prefixes, placement lists of ad-unit ids,
// per-placement rules, step and interval lists, promotion lists whose texts carry escapes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <rapidjson/document.h>
#include <simdjson.h>
#include <string>
#include <vector>

#include "bench/BenchSummary.h"
#include "sdk/core/JsonDecoder.h"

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

const std::string& payload() {
    static const std::string text = makePayload();
    return text;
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

void setBytes(benchmark::State& state) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(payload().size()));
}

// ---- decode ----

void BM_Decode_JsonDecoder(benchmark::State& state) {
    const std::string& text = payload();
    for (auto _ : state) {
        MyJson::JsonValue root = MyJson::JsonDecoder::DecodeText(text);
        benchmark::DoNotOptimize(root);
    }
    setBytes(state);
}
BENCHMARK(BM_Decode_JsonDecoder);

void BM_Decode_nlohmann(benchmark::State& state) {
    const std::string& text = payload();
    for (auto _ : state) {
        nlohmann::json root = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(root);
    }
    setBytes(state);
}
BENCHMARK(BM_Decode_nlohmann);

void BM_Decode_RapidJSON(benchmark::State& state) {
    const std::string& text = payload();
    for (auto _ : state) {
        rapidjson::Document root;
        root.Parse(text.data(), text.size());
        benchmark::DoNotOptimize(root);
    }
    setBytes(state);
}
BENCHMARK(BM_Decode_RapidJSON);

// simdjson as it is meant to be used: one parser whose buffers are reused, a padded copy of the text.
void BM_Decode_simdjson(benchmark::State& state) {
    const simdjson::padded_string text(payload());
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::dom::element root;
        auto error = parser.parse(text).get(root);
        benchmark::DoNotOptimize(error);
        benchmark::DoNotOptimize(root);
    }
    setBytes(state);
}
BENCHMARK(BM_Decode_simdjson);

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
        std::printf("\nJSON reader, remote-configuration payload of %zu bytes (%zu country keys)\n", payload().size(),
                    countryKeys().size());
        summarize("decode", "MB/s", true);
        summarize("lookup", "ns/lookup", false);
    }

private:
    void summarize(const char* what, const char* unit, bool throughput) {
        const std::string prefix = std::string("BM_") + (throughput ? "Decode_" : "Lookup_");
        const std::string ours = prefix + "JsonDecoder";
        if (!result(ours)) return;
        const double perLookup = static_cast<double>(countryKeys().size());
        auto figure = [&](const std::string& name) {
            return throughput ? counter(name, "bytes_per_second") / 1e6 : nanoseconds(name) / perLookup;
        };
        std::printf("  %s (%s; ratio = JsonDecoder's speed / the peer's, above 1 is faster)\n", what, unit);
        std::printf("    %-12s %10.1f\n", "JsonDecoder", figure(ours));
        for (const char* peer : {"nlohmann", "RapidJSON", "simdjson"}) {
            const std::string name = prefix + peer;
            if (!result(name)) continue;
            const double ratio = nanoseconds(name) / nanoseconds(ours);
            std::printf("    %-12s %10.1f   ratio %.2f\n", peer, figure(name), ratio);
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    // The peers must read the same tree, or the comparison means nothing.
    MyJson::JsonDecoder decoder;
    const MyJson::JsonValue ours = decoder.Decode(payload());
    rapidjson::Document theirs;
    theirs.Parse(payload().data(), payload().size());
    if (decoder.errorMessage || theirs.HasParseError() ||
        ours["ads_full_android"].size() != theirs["ads_full_android"].MemberCount()) {
        std::fprintf(stderr, "json_reader: the payload does not read the same in every parser\n");
        return 1;
    }

    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
