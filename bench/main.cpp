// Runs the benchmarks and, at the end, sets each renderer's rate against the peer's.
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>

namespace {

// Must stay the start of the name under which the peer benchmark is registered; Finalize() matches
// it as a prefix, so a suffix added to the run name does no harm.
const std::string peer = "plectora::bench::stkpluckeddecaybar";

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // Benchmarks that never call SetItemsProcessed have no such counter and stay out of
            // the comparison.
            const auto rate = run.counters.find("items_per_second");
            if (run.error_occurred || rate == run.counters.end()) continue;
            // With repetitions the median stands for the benchmark.
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median")
                rates_[run.run_name.str()] = rate->second.value;
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        const auto base = std::find_if(rates_.begin(), rates_.end(), [](const auto& entry) {
            return entry.first.rfind(peer, 0) == 0;
        });
        // With the peer filtered out or failed there is nothing to divide by, so no ratios are
        // printed.
        if (base == rates_.end()) return;
        for (const auto& [name, rate] : rates_) {
            if (name != base->first) {
                // A renderer at 300 million samples per second against a peer at 100 million
                // prints 3.00.
                std::printf("%s: %.2f times the peer's samples per second\n", name.c_str(),
                            rate / base->second);
            }
        }
    }

private:
    std::map<std::string, double> rates_;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
