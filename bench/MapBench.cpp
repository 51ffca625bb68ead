// The data-area map of the largest legal project, as `velloran-cli map` prints it: reading both
// documents as the compiler does, finding the overlaps and writing the table and its warnings. Every
// device of that project writes the same bytes, so each of its 12000 uplink rules overlaps.
// The goal: under 50 ms.

#include "LargestProject.h"
#include "cli/Commands.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <sstream>

namespace {

namespace fs = std::filesystem;

void mapCommand(benchmark::State& state, const fs::path& project, const char* format) {
    const velloran::cli::Arguments args = format ? velloran::cli::Arguments{project.string(), format}
                                                 : velloran::cli::Arguments{project.string()};
    for (auto _ : state) {
        std::ostringstream out, err;
        if (velloran::cli::runMap(args, out, err) != 0) {
            state.SkipWithError("map failed");
            return;
        }
        state.counters["output_bytes"] = static_cast<double>(out.str().size() + err.str().size());
    }
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::random_device random;
    const fs::path project = fs::temp_directory_path() / ("velloran-bench-" + std::to_string(random()));
    velloran::bench::writeLargestProject(project);
    benchmark::RegisterBenchmark("MapTable", mapCommand, project, nullptr)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("MapCsv", mapCommand, project, "--csv")->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    std::error_code ignored;
    fs::remove_all(project, ignored);
    benchmark::Shutdown();
    return 0;
}
