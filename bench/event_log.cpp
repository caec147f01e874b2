// The backend event log's offline queue ("log.dat", EventQueue) against writing the same lines with a
// plain buffered std::ofstream, on 10,000 events of the size the game sends (a level event's address and
// body, about 260 bytes a line), in a fresh folder:
//   - append: 10,000 new events queued (each line appended to the file as the event is made, so a killed
//     process still has it) / the peer writes the 10,000 lines through one open, buffered stream;
//   - online: 10,000 events each queued and then acknowledged (the emptied queue removes the file), the
//     path of every event while the backend answers / the peer appends the line and truncates the file;
//   - drain: a full queue (1,000 events, the cap) resent oldest first, ten times (10,000 events): each step
//     counts the head's try and rewrites the file (temporary file, flush, rename) before its post, then
//     removes it / the peer rewrites the remaining lines in place at each step, unflushed.
// Each reports events per second (items_per_second). The summary gives each path's time per event and
// its ratio to the peer's.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/BenchSummary.h"
#include "platform/engine/Log.h"
#include "sdk/services/EventQueue.h"

namespace {

namespace fs = std::filesystem;
using mygame::sdk::EventQueue;
using mygame::sdk::ObjectLog;

constexpr int kEvents = 10'000;
constexpr int kCap = 1'000;

const std::string kUrl =
    "https://backend.example.com/api/logLevel?gameid=0&deviceid=38400000-8cf0-11bd-b23e-10b96e40000d"
    "&version=2&platform=ANDROID&country=vn&createTime=1767225600";

std::string bodyOf(int i) {
    return R"({"level":)" + std::to_string(i) +
           R"(,"mode":"classic","levelDifficulty":"Normal","duration":"42","passLevelStatus":"Win","where":"game_end"})";
}

struct Folder {
    fs::path root;
    Folder() {
        char pattern[] = "/tmp/loopstage-event-log-XXXXXX";
        if (!::mkdtemp(pattern)) std::abort();
        root = pattern;
        engine::Log::setMinimumLevel(engine::LogLevel::Warning);
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    fs::path file() const { return root / "log.dat"; }
    void clear() const {
        std::error_code ec;
        fs::remove(file(), ec);
    }
};

Folder& folder() {
    static Folder f;
    return f;
}

std::vector<std::string> lines(int count) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.push_back(EventQueue::toLine({1767225600000 + i, 0, kUrl, bodyOf(i)}));
    return out;
}

void writeLines(const fs::path& file, const std::vector<std::string>& all, size_t from) {
    std::ofstream out(file, std::ios::trunc);
    for (size_t i = from; i < all.size(); ++i) out << all[i] << '\n';
}

void BM_Append_queue(benchmark::State& state) {
    const Folder& f = folder();
    for (auto _ : state) {
        state.PauseTiming();
        f.clear();
        EventQueue queue(f.file());
        queue.setCap(kEvents);
        state.ResumeTiming();
        for (int i = 0; i < kEvents; ++i) queue.append(1767225600000 + i, kUrl, bodyOf(i));
        if (queue.stale()) state.SkipWithError("a write failed");
    }
    state.SetItemsProcessed(state.iterations() * kEvents);
}
BENCHMARK(BM_Append_queue)->Unit(benchmark::kMillisecond);

void BM_Append_ofstream(benchmark::State& state) {
    const Folder& f = folder();
    for (auto _ : state) {
        state.PauseTiming();
        f.clear();
        state.ResumeTiming();
        std::ofstream out(f.file(), std::ios::app);
        for (int i = 0; i < kEvents; ++i) out << EventQueue::toLine({1767225600000 + i, 0, kUrl, bodyOf(i)}) << '\n';
    }
    state.SetItemsProcessed(state.iterations() * kEvents);
}
BENCHMARK(BM_Append_ofstream)->Unit(benchmark::kMillisecond);

void BM_Online_queue(benchmark::State& state) {
    const Folder& f = folder();
    for (auto _ : state) {
        state.PauseTiming();
        f.clear();
        EventQueue queue(f.file());
        state.ResumeTiming();
        for (int i = 0; i < kEvents; ++i) {
            const uint64_t serial = queue.append(1767225600000 + i, kUrl, bodyOf(i));
            queue.remove(serial);
            if (!queue.rewrite()) state.SkipWithError("a rewrite failed");
        }
    }
    state.SetItemsProcessed(state.iterations() * kEvents);
}
BENCHMARK(BM_Online_queue)->Unit(benchmark::kMillisecond);

void BM_Online_ofstream(benchmark::State& state) {
    const Folder& f = folder();
    for (auto _ : state) {
        state.PauseTiming();
        f.clear();
        state.ResumeTiming();
        for (int i = 0; i < kEvents; ++i) {
            { std::ofstream(f.file(), std::ios::app) << EventQueue::toLine({1767225600000 + i, 0, kUrl, bodyOf(i)}) << '\n'; }
            std::ofstream(f.file(), std::ios::trunc).flush();
        }
    }
    state.SetItemsProcessed(state.iterations() * kEvents);
}
BENCHMARK(BM_Online_ofstream)->Unit(benchmark::kMillisecond);

void BM_Drain_queue(benchmark::State& state) {
    const Folder& f = folder();
    const std::vector<std::string> all = lines(kCap);
    for (auto _ : state) {
        for (int round = 0; round < kEvents / kCap; ++round) {
            state.PauseTiming();
            writeLines(f.file(), all, 0);
            EventQueue queue(f.file());
            queue.load(1767225600000);
            if (queue.size() != static_cast<size_t>(kCap)) state.SkipWithError("the queue did not load");
            state.ResumeTiming();
            while (ObjectLog* head = queue.head()) {
                head->tryCount += 1;
                if (!queue.rewrite()) state.SkipWithError("a rewrite failed");
                queue.remove(head->serial);
            }
            if (!queue.rewrite()) state.SkipWithError("a rewrite failed");
        }
    }
    state.SetItemsProcessed(state.iterations() * kEvents);
}
BENCHMARK(BM_Drain_queue)->Unit(benchmark::kMillisecond);

void BM_Drain_ofstream(benchmark::State& state) {
    const Folder& f = folder();
    const std::vector<std::string> all = lines(kCap);
    for (auto _ : state) {
        for (int round = 0; round < kEvents / kCap; ++round) {
            state.PauseTiming();
            writeLines(f.file(), all, 0);
            state.ResumeTiming();
            for (size_t head = 0; head < all.size(); ++head) writeLines(f.file(), all, head);
            writeLines(f.file(), all, all.size());
        }
    }
    state.SetItemsProcessed(state.iterations() * kEvents);
}
BENCHMARK(BM_Drain_ofstream)->Unit(benchmark::kMillisecond);

class SummaryReporter : public BenchSummary {
protected:
    void summarize() override {
        std::printf("\nEvent log queue, %d events (time per event; ratio = the time / std::ofstream's)\n", kEvents);
        for (const char* path : {"Append", "Online", "Drain"}) {
            const double queue = nanoseconds(std::string("BM_") + path + "_queue");
            const double peer = nanoseconds(std::string("BM_") + path + "_ofstream");
            if (queue <= 0 || peer <= 0) continue;
            std::printf("    %-8s queue %9.2f us   ofstream %9.2f us   ratio %.2f\n", path, queue / kEvents / 1e3,
                        peer / kEvents / 1e3, queue / peer);
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (!initializeInterleaved(argc, argv)) return 1;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
