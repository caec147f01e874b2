// The project's JSON text writer (engine::JsonWriter) against nlohmann::json's dump, on the bodies the
// stand-ins write most: a batch of 200 analytics and attribution records with short texts (some with
// quotes, line feeds or non-ASCII characters), integers and fractional revenues.
//   - writer: the records written straight through the writer's calls;
//   - nlohmann: the same records built as nlohmann::json objects and dumped.
// Both report MB/s of JSON produced (SetBytesProcessed). Their texts differ only where the shortest
// form of a number has an exponent (the writer's 5e-04 against nlohmann's 0.0005).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/JsonWriter.h"

namespace {

struct Record {
    int64_t time;
    std::string type;
    std::string name;
    std::vector<std::pair<std::string, std::string>> fields;
    double revenue;
};

const std::vector<Record>& records() {
    static const std::vector<Record> batch = [] {
        const char* const names[] = {"level_start", "ad_impression", "af_purchase", "meCam_spring \"sale\"",
                                     "resource\nflow", "caf\xC3\xA9_mix \xF0\x9F\x8E\xB5"};
        std::vector<Record> out;
        for (int i = 0; i < 200; ++i) {
            Record r;
            r.time = 1767225600000 + i * 1375;
            r.type = i % 3 ? "event" : "ad_revenue";
            r.name = names[i % std::size(names)];
            r.fields = {{"placement", "level_win_" + std::to_string(i % 13)},
                        {"network", i % 2 ? "googleadmob" : "applovin_int"},
                        {"campaign", "gg_uac_" + std::to_string(i * 7919 % 1000)}};
            r.revenue = 0.000125 * (i + 1);
            out.push_back(std::move(r));
        }
        return out;
    }();
    return batch;
}

void BM_Writer(benchmark::State& state) {
    size_t bytes = 0;
    for (auto _ : state) {
        engine::JsonWriter w;
        w.beginArray();
        for (const Record& r : records()) {
            w.beginObject().member("time", r.time).member("type", r.type).member("name", r.name);
            for (const auto& [key, value] : r.fields) w.member(key, value);
            w.member("revenue", r.revenue).endObject();
        }
        w.endArray();
        bytes += w.text().size();
        benchmark::DoNotOptimize(w.text().data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_Writer);

void BM_Nlohmann(benchmark::State& state) {
    size_t bytes = 0;
    for (auto _ : state) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const Record& r : records()) {
            nlohmann::ordered_json o;
            o["time"] = r.time;
            o["type"] = r.type;
            o["name"] = r.name;
            for (const auto& [key, value] : r.fields) o[key] = value;
            o["revenue"] = r.revenue;
            list.push_back(std::move(o));
        }
        const std::string text = list.dump();
        bytes += text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_Nlohmann);

}  // namespace
