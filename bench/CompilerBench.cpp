// Compiling the largest legal project and writing its images, against the time pugixml alone takes to
// parse the same two documents. The goal: compile plus save within twice the bare parse.

#include "LargestProject.h"
#include "compiler/Banks.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <sys/resource.h>

namespace {

namespace fs = std::filesystem;
using velloran::compiler::Compile_Banks;
using velloran::compiler::Save_Banks;

void compileAndSave(benchmark::State& state, const fs::path& project) {
    for (auto _ : state) {
        const auto banks = Compile_Banks(project);
        if (!banks || !Save_Banks(project, banks.value())) {
            state.SkipWithError(banks ? "saving failed" : "compiling failed");
            return;
        }
        state.counters["bank2_bytes"] = static_cast<double>(banks.value().bank2.size());
    }
}

void parseDocuments(benchmark::State& state, const fs::path& project) {
    for (auto _ : state) {
        pugi::xml_document parameters;
        pugi::xml_document rules;
        const bool parsed = parameters.load_file((project / "ParGen.xml").c_str()) &&
                            rules.load_file((project / "LoRaWAN_Gateway.xml").c_str());
        if (!parsed) {
            state.SkipWithError("a document does not parse");
            return;
        }
        benchmark::DoNotOptimize(rules);
    }
}

// Prints as usual and keeps each benchmark's best time per iteration over its repetitions, for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration)
                continue;
            const auto entry = times_.emplace(run.benchmark_name(), run.GetAdjustedRealTime()).first;
            entry->second = std::min(entry->second, run.GetAdjustedRealTime());
        }
    }

    double time(const std::string& name) const {
        const auto found = times_.find(name);
        return found == times_.end() ? 0 : found->second;
    }

private:
    std::map<std::string, double> times_;
};

long peakResidentKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::random_device random;
    const fs::path project = fs::temp_directory_path() / ("velloran-bench-" + std::to_string(random()));
    velloran::bench::writeLargestProject(project);

    benchmark::RegisterBenchmark("CompileAndSave", compileAndSave, project)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BarePugixmlParse", parseDocuments, project)->Unit(benchmark::kMillisecond);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const double parse = reporter.time("BarePugixmlParse");
    if (parse > 0)
        std::printf("compile+save / bare parse: %.2f (goal at most 2)\n",
                    reporter.time("CompileAndSave") / parse);
    std::printf("peak resident memory: %.1f MB (goal under 64)\n",
                static_cast<double>(peakResidentKilobytes()) / 1024.0);
    std::error_code ignored;
    fs::remove_all(project, ignored);
    benchmark::Shutdown();
    return 0;
}
