// The data-area map of the largest legal project, as `velloran-cli map` prints it: reading both
// documents as the compiler does, finding the overlaps and writing the table and its warnings. Every
// device of that project writes the same bytes, so each of its 12000 uplink rules overlaps.
// The goal: under 50 ms. And the map the gateway rules editor shows of its records, which it writes
// out as a document text for the map to read in place of the file.

#include "LargestProject.h"
#include "cli/Commands.h"
#include "compiler/DataAreaMap.h"
#include "lorawan/GatewayEditor.h"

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

void editorsMap(benchmark::State& state, const fs::path& project) {
    velloran::GatewayEditor editor;
    editor.open(project);
    for (auto _ : state) {
        const auto map =
            velloran::compiler::Data_Area_Map(project, gatewayDocumentText(editor.shownRecords()));
        if (!map) {
            state.SkipWithError("map failed");
            return;
        }
        benchmark::DoNotOptimize(map.value().entries.data());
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
    benchmark::RegisterBenchmark("MapOfTheEditorsRecords", editorsMap, project)
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    std::error_code ignored;
    fs::remove_all(project, ignored);
    benchmark::Shutdown();
    return 0;
}
