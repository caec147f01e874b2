#pragma once
// A console reporter that keeps, for each benchmark, the run its summary should quote: the median when
// the benchmark was repeated, else its one run. A program prints its ratios in `summarize()`, after the
// usual table.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

// Initialises Google Benchmark with the benchmarks randomly interleaved unless the command line says
// otherwise (a later flag wins), so that a path and its peer meet the same conditions on a busy machine.
// False, with the library's message, for an argument it does not know.
inline bool initializeInterleaved(int argc, char** argv) {
    static std::vector<char*> args;
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.assign(argv, argv + argc);
    args.insert(args.begin() + (args.empty() ? 0 : 1), interleave);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    return !benchmark::ReportUnrecognizedArguments(count, args.data());
}

class BenchSummary : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median) continue;
            Kept& kept = runs_[run.run_name.function_name];
            if (kept.fromMedian && !median) continue;
            kept = Kept{run, median};
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        summarize();
    }

protected:
    virtual void summarize() = 0;

    // The kept run of the benchmark function `name`, or null.
    const Run* result(const std::string& name) const {
        auto it = runs_.find(name);
        return it == runs_.end() ? nullptr : &it->second.run;
    }
    // A counter of that run, or 0.
    double counter(const std::string& name, const std::string& counterName) const {
        const Run* run = result(name);
        if (!run) return 0.0;
        auto it = run->counters.find(counterName);
        return it == run->counters.end() ? 0.0 : it->second.value;
    }
    // Its real time per iteration in nanoseconds, or 0.
    double nanoseconds(const std::string& name) const {
        const Run* run = result(name);
        return run ? run->GetAdjustedRealTime() * nanosecondsPer(run->time_unit) : 0.0;
    }

private:
    struct Kept {
        Run run;
        bool fromMedian = false;
    };
    static double nanosecondsPer(benchmark::TimeUnit unit) {
        switch (unit) {
            case benchmark::kNanosecond: return 1;
            case benchmark::kMicrosecond: return 1e3;
            case benchmark::kMillisecond: return 1e6;
            case benchmark::kSecond: return 1e9;
        }
        return 1;
    }
    std::map<std::string, Kept> runs_;
};
