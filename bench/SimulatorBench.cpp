// The virtual converter on the largest legal project (1000 devices of 12 uplink rules with 9-byte
// tests): 10,000 uplinks simulated, half of them passing a rule's test (goal: under 1 s), and `serve`
// answering 1000 reads of 125 input registers from a libmodbus master on the loopback (under 1 s).

#include "LargestProject.h"
#include "simulator/ModbusSlave.h"
#include "simulator/SimulatedProject.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <modbus.h>
#include <random>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace velloran::simulator;

constexpr int Uplinks = 10000;
constexpr int Reads = 1000;
constexpr int RegistersPerRead = 125;

// The largest project's rule r of device d tests its first 9 bytes against d x 131 + r.
std::string payloadFor(int device, int rule, bool passes) {
    std::string payload(9, '\0');
    auto value = static_cast<unsigned long long>(device) * 131 + static_cast<unsigned long long>(rule);
    for (int i = 8; i >= 0; --i, value >>= 8)
        payload[static_cast<std::size_t>(i)] = static_cast<char>(value & 0xFF);
    payload += passes ? '\x42' : '\x00';
    if (!passes)
        payload[0] = '\x7F';
    return payload;
}

std::vector<Uplink> uplinks() {
    std::mt19937 random(1);
    std::vector<Uplink> frames;
    for (int i = 0; i < Uplinks; ++i) {
        const int device = static_cast<int>(random() % 1000);
        const int rule = static_cast<int>(random() % 12);
        char eui[17];
        std::snprintf(eui, sizeof eui, "%016llX", 0x70B3D57ED0000000ULL + static_cast<unsigned>(device));
        frames.push_back({eui, static_cast<std::uint16_t>(rule + 1), payloadFor(device, rule, i % 2 == 0)});
    }
    return frames;
}

void simulateUplinks(benchmark::State& state, const fs::path& project) {
    auto simulated = simulateProject(project, ByteOrder::HighFirst);
    if (!simulated)
        return state.SkipWithError("the project does not compile");
    Simulator& simulator = simulated.value().simulator;
    const std::vector<Uplink> frames = uplinks();
    std::size_t applied = 0;
    for (auto _ : state) {
        for (const Uplink& frame : frames)
            applied += simulator.applyUplink(frame).registers.size();
    }
    benchmark::DoNotOptimize(applied);
    state.counters["uplinks"] = Uplinks;
}

void serveReads(benchmark::State& state, const fs::path& project) {
    auto simulated = simulateProject(project, ByteOrder::HighFirst);
    if (!simulated)
        return state.SkipWithError("the project does not compile");
    ModbusSlave slave(simulated.value().simulator, simulated.value().modbus);
    if (!slave.listenTcp("127.0.0.1", 0))
        return state.SkipWithError("cannot listen on the loopback");
    volatile std::sig_atomic_t stop = 0;
    std::thread server([&] {
        slave.serve(-1, {[](std::string_view) {}, [](int, int) {}, [](const auto&) {}}, stop);
    });
    modbus_t* master = modbus_new_tcp("127.0.0.1", slave.port());
    std::uint16_t registers[RegistersPerRead];
    if (modbus_connect(master) != 0)
        state.SkipWithError("cannot connect");
    for (auto _ : state) {
        for (int i = 0; i < Reads; ++i) {
            if (modbus_read_input_registers(master, (i * RegistersPerRead) % 640, RegistersPerRead,
                                            registers) != RegistersPerRead) {
                state.SkipWithError("a read failed");
                break;
            }
        }
    }
    modbus_close(master);
    modbus_free(master);
    stop = 1;
    server.join();
    state.counters["reads"] = Reads;
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::random_device random;
    const fs::path project = fs::temp_directory_path() / ("velloran-bench-" + std::to_string(random()));
    velloran::bench::writeLargestProject(project);
    benchmark::RegisterBenchmark("Simulate10000Uplinks", simulateUplinks, project)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Serve1000ReadsOf125Registers", serveReads, project)
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    std::error_code ignored;
    fs::remove_all(project, ignored);
    benchmark::Shutdown();
    return 0;
}
