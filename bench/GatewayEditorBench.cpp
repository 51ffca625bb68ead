// The gateway rules window on a large project: 1000 devices with 20 uplink and 20 downlink rules each,
// the first with 1024 of each. Goals: shown and filled < 200 ms; another device row clicked (rule
// tables stored, the new device's rules shown) < 20 ms; OK with validation and save < 150 ms; peak
// memory < 100 MB. Runs offscreen.

#include "common/gui/FileDialogs.h"
#include "common/gui/MessageBoxes.h"
#include "lorawan/GatewayRecords.h"
#include "lorawan/gui/TFLoRaWAN_Gateway.h"
#include "text/Messages.h"

#include <benchmark/benchmark.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sys/resource.h>

namespace {

namespace fs = std::filesystem;
using namespace velloran;

std::string hexDigits(unsigned long long value, int digits) {
    std::string text(static_cast<std::size_t>(digits), '0');
    for (int i = digits - 1; i >= 0 && value != 0; --i, value >>= 4)
        text[static_cast<std::size_t>(i)] = "0123456789ABCDEF"[value & 0xF];
    return text;
}

// Written straight to the file, so that making the project adds nothing to the peak memory measured.
void writeRule(std::ofstream& out, int k, bool uplink) {
    const std::string common = "Enable=\"Y\" Port=\"" + std::to_string(k % 200 + 1) + "\" ";
    const std::string placement = "StartBit=\"2\" NumberBits=\"1\" ";
    const std::string position =
        "PositionBit=\"" + std::to_string(k % 1500) + "\" Mnemonic=\"rule " + std::to_string(k + 1) + "\"";
    if (uplink)
        out << "<Rule " << common << "StartTest=\"0\" LenTest=\"2\" HexTest=\"Y\" ValueTest=\""
            << hexDigits(static_cast<unsigned long long>(k), 4) << "\" " << placement << position << "/>\n";
    else
        out << "<Rule " << common << placement
            << "OnChange=\"N\" OnCommand=\"N\" OnTimer=\"Y\" Time=\"60000\" " << position << "/>\n";
}

void writeProject(const fs::path& dir) {
    fs::create_directories(dir);
    std::ofstream out(dir / "LoRaWAN_Gateway.xml", std::ios::binary);
    out << "<LoRaWAN_Gateway>\n<LoRaWAN_Devices_List>\n";
    for (int i = 0; i < MaxDevices; ++i) {
        const auto id = static_cast<unsigned long long>(i);
        out << "<LoRaWAN_Device Enable=\"Y\" DeviceEUI=\"" << hexDigits(0x70B3D57ED0000000ULL + id, 16)
            << "\" JoinEUI=\"" << hexDigits(1, 16) << "\" DeviceName=\"sensor " << i + 1
            << "\" ActivationMethod=\"" << ActMethodABP << "\" NetworkSessionKey=\"" << hexDigits(id, 32)
            << "\" ApplicationSessionKey=\"" << hexDigits(id * 7, 32)
            << "\" ApplicationKey=\"\" DeviceAddress=\"" << hexDigits(0x26000000ULL + id, 8)
            << "\" Class=\"A\" DiagTimeOut=\"3600000\" RX2_Datarate=\"\" Mnemonic=\"\">\n<LoRaWAN_Rules>\n";
        const int rules = i == 0 ? MaxRulesPerList : 20;
        for (const bool uplink : {true, false}) {
            out << (uplink ? "<LoRaWAN_UpLink_Rules>\n" : "<LoRaWAN_DownLink_Rules>\n");
            for (int k = 0; k < rules; ++k)
                writeRule(out, k, uplink);
            out << (uplink ? "</LoRaWAN_UpLink_Rules>\n" : "</LoRaWAN_DownLink_Rules>\n");
        }
        out << "</LoRaWAN_Rules>\n</LoRaWAN_Device>\n";
    }
    out << "</LoRaWAN_Devices_List>\n</LoRaWAN_Gateway>\n<!--SW_VERSION = 1.002-->\n";
}

class Fixture {
public:
    Fixture()
        : dir_(fs::temp_directory_path() /
               ("velloran-gateway-bench-" + std::to_string(std::random_device{}()))) {
        writeProject(dir_);
        window_ = std::make_unique<TFLoRaWAN_Gateway>(
            TFLoRaWAN_Gateway::ProgramValues{dir_, optionOff_, optionOff_}, messages_, boxes_, files_);
    }
    ~Fixture() {
        window_.reset();
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    TFLoRaWAN_Gateway& window() { return *window_; }
    void open() {
        window_->show();
        QApplication::setActiveWindow(window_.get());
        QCoreApplication::processEvents();
    }

private:
    fs::path dir_;
    const bool optionOff_ = false; // the table options
    Messages messages_;
    QtMessageBoxes boxes_{messages_};
    QtFileDialogs files_;
    std::unique_ptr<TFLoRaWAN_Gateway> window_;
};

// Made on first use, and gone before the application object is.
std::unique_ptr<Fixture> shared;

Fixture& fixture() {
    if (!shared)
        shared = std::make_unique<Fixture>();
    return *shared;
}

void clickRow(QAbstractItemView* view, int row) {
    const QModelIndex cell = view->model()->index(row, 2);
    view->scrollTo(cell);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
}

void ShownAndFilled(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        f.open();
        state.PauseTiming();
        f.window().hide();
        state.ResumeTiming();
    }
}
BENCHMARK(ShownAndFilled)->Unit(benchmark::kMillisecond);

// From a cell of the uplink table, so that leaving it stores its rules into the device shown.
void AnotherDeviceRowClicked(benchmark::State& state) {
    Fixture& f = fixture();
    f.open();
    auto* devices = f.window().findChild<QAbstractItemView*>(QStringLiteral("ASG_LoRaWAN_Device_List"));
    auto* uplinks = f.window().findChild<QAbstractItemView*>(QStringLiteral("ACG_LoRaWAN_Uplink"));
    int row = 0;
    for (auto _ : state) {
        state.PauseTiming();
        clickRow(uplinks, 0);
        state.ResumeTiming();
        row = row == 0 ? 1 : 0; // the device with 1024 rules of each kind, and one with 20
        clickRow(devices, row);
    }
    f.window().hide();
}
BENCHMARK(AnotherDeviceRowClicked)->Unit(benchmark::kMillisecond);

void OkValidatedAndSaved(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        f.open();
        auto* ok = f.window().findChild<QPushButton*>(QStringLiteral("Btn_OK"));
        state.ResumeTiming();
        QTest::mouseClick(ok, Qt::LeftButton);
        if (f.window().isVisible()) {
            state.SkipWithError("OK did not close the window");
            return;
        }
    }
}
BENCHMARK(OkValidatedAndSaved)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    shared.reset();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak memory: %.1f MB\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
    benchmark::Shutdown();
    return 0;
}
