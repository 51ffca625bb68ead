// Importing a list of 1000 devices as `velloran-cli devices import` does: reading the CSV file, checking
// every row as the editor checks a device, merging and saving LoRaWAN_Gateway.xml. Into an empty
// project, and into the largest legal project, whose 1000 devices the list updates and whose 13000
// rules the save writes again. The goal: under 100 ms. And the same list imported into the gateway
// rules editor's records, which its menu does before OK saves them.

#include "LargestProject.h"
#include "cli/Commands.h"
#include "common/FileReading.h"
#include "lorawan/GatewayEditor.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace {

namespace fs = std::filesystem;

std::string devicesOf(const fs::path& project) {
    std::ostringstream out, err;
    velloran::cli::runDevices({"export", project.string()}, out, err);
    return out.str();
}

void importDevices(benchmark::State& state, const fs::path& project, const fs::path& list, bool empty) {
    for (auto _ : state) {
        if (empty) {
            state.PauseTiming();
            fs::remove(project / "LoRaWAN_Gateway.xml");
            state.ResumeTiming();
        }
        std::ostringstream out, err;
        if (velloran::cli::runDevices({"import", project.string(), list.string()}, out, err) != 0) {
            state.SkipWithError(err.str().c_str());
            return;
        }
    }
}

void importIntoEditor(benchmark::State& state, const fs::path& project, const fs::path& list) {
    velloran::GatewayEditor editor;
    editor.open(project);
    for (auto _ : state) {
        const auto bytes = velloran::readWholeFile(list);
        const auto table = velloran::readCsv(bytes.value(), "devices.csv");
        const auto imported = editor.importDevices(table.value(), "devices.csv");
        if (!imported || !imported.value().rowFailures.empty()) {
            state.SkipWithError("the list was refused");
            return;
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::random_device random;
    const fs::path dir = fs::temp_directory_path() / ("velloran-bench-" + std::to_string(random()));
    const fs::path largest = dir / "largest";
    const fs::path empty = dir / "empty";
    velloran::bench::writeLargestProject(largest);
    fs::create_directories(empty);
    const fs::path list = dir / "devices.csv";
    std::ofstream(list, std::ios::binary) << devicesOf(largest);

    benchmark::RegisterBenchmark("ImportIntoEmptyProject", importDevices, empty, list, true)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ImportIntoLargestProject", importDevices, largest, list, false)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ImportIntoTheEditor", importIntoEditor, largest, list)
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    benchmark::Shutdown();
    return 0;
}
