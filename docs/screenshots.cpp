// Draws the README's pictures from the real windows: the main window with a configuration open, and
// the communication editor showing that configuration; and every window in each shipped language,
// into OUTPUT_DIR/windows/<window>-<language>.png.
//   cmake --build build --target velloran_screenshots && QT_QPA_PLATFORM=offscreen
//   build/bin/velloran_screenshots docs

#include "app/ProgramState.h"
#include "app/gui/TFAbout.h"
#include "app/gui/TFNew_Project.h"
#include "app/gui/TFOpenConf.h"
#include "app/gui/TFSoftOptions.h"
#include "app/gui/TFVelloranFirmWare.h"
#include "app/gui/WindowValues.h"
#include "common/gui/FileDialogs.h"
#include "common/gui/MessageBoxes.h"
#include "common/gui/StartProgram.h"
#include "common/gui/WindowLook.h"
#include "common/gui/WindowTexts.h"
#include "lorawan/gui/TFLoRaWAN_Gateway.h"
#include "params/gui/TFParGen.h"
#include "text/LanguageFile.h"
#include "text/Messages.h"
#include "update/EchoClient.h"
#include "update/gui/TFBoot.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include <filesystem>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Two devices, the first with an uplink rule, as an installer's first project looks.
constexpr const char* SampleGateway = R"(<LoRaWAN_Gateway>
	<LoRaWAN_Devices_List>
		<LoRaWAN_Device Enable="Y" DeviceEUI="70B3D57ED0000001" JoinEUI="0000000000000000" DeviceName="meter" ActivationMethod="Over-the-Air Activation [OTAA]" NetworkSessionKey="" ApplicationSessionKey="" ApplicationKey="2B7E151628AED2A6ABF7158809CF4F3C" DeviceAddress="26011BDA" Class="A" DiagTimeOut="60000" RX2_Datarate="" Mnemonic="hall">
			<LoRaWAN_Rules>
				<LoRaWAN_UpLink_Rules>
					<Rule Enable="Y" Port="2" StartTest="0" LenTest="2" HexTest="Y" ValueTest="01a2" StartBit="2" NumberBits="4" PositionBit="10" Mnemonic="level" />
				</LoRaWAN_UpLink_Rules>
				<LoRaWAN_DownLink_Rules />
			</LoRaWAN_Rules>
		</LoRaWAN_Device>
		<LoRaWAN_Device Enable="Y" DeviceEUI="70B3D57ED0000002" JoinEUI="0000000000000000" DeviceName="pump" ActivationMethod="Activation by Personalization [ABP]" NetworkSessionKey="000102030405060708090A0B0C0D0E0F" ApplicationSessionKey="101112131415161718191A1B1C1D1E1F" ApplicationKey="" DeviceAddress="26011BDB" Class="C" DiagTimeOut="60000" RX2_Datarate="" Mnemonic="">
			<LoRaWAN_Rules><LoRaWAN_UpLink_Rules /><LoRaWAN_DownLink_Rules /></LoRaWAN_Rules>
		</LoRaWAN_Device>
	</LoRaWAN_Devices_List>
</LoRaWAN_Gateway>
)";

bool write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool save(QWidget& window, const QString& file) {
    window.show();
    QApplication::processEvents();
    const bool saved = window.grab().save(file);
    if (!saved)
        std::cerr << "cannot write " << file.toStdString() << '\n';
    return saved;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Velloran");
    if (argc != 2) {
        std::cerr << "usage: velloran_screenshots OUTPUT_DIR\n";
        return 2;
    }
    const QString output = QString::fromLocal8Bit(argv[1]);
    using namespace velloran;
    paintEveryWindow();

    // a portable workspace that remembers the configuration Plant1
    QTemporaryDir workspace;
    QDir(workspace.path()).mkpath("PROJECTS/Plant1/bin");
    if (!write(workspace.filePath("Velloran.xml"),
               "<Conf_Settings><lastproj><projectname>Plant1</projectname></lastproj></Conf_Settings>") ||
        !write(workspace.filePath("PROJECTS/Plant1/LoRaWAN_Gateway.xml"), SampleGateway))
        return 1;

    ProgramState state;
    Messages messages;
    QtMessageBoxes boxes(messages);
    QtFileDialogs files;
    const auto echo = update::systemEchoClient();
    update::SteadyPacer pacer;
    ProcessStarter starter;
    TFVelloranFirmWare mainWindow(state, messages, boxes, workspace.path().toStdU16String());
    TFVelloranFirmWare::Windows windows;
    windows.newProject = new TFNew_Project(projectCreator(state), messages, boxes, &mainWindow);
    windows.openConf = new TFOpenConf(state.run.Projects_Dir, state.run.Project_Dir, messages, &mainWindow);
    auto* parGen = new TFParGen(state.run.ParGen_File, messages, boxes, &mainWindow);
    windows.parGen = parGen;
    windows.about = new TFAbout(state.run, &mainWindow);
    windows.softOptions =
        new TFSoftOptions(state.settings, state.run.Language_Dir, messages, boxes, &mainWindow);
    windows.boot = new TFBoot(bootValues(state), messages, boxes, *echo, pacer, starter, &mainWindow);
    windows.gateway = new TFLoRaWAN_Gateway(gatewayValues(state), messages, boxes, files, &mainWindow);
    mainWindow.attachWindows(windows);

    bool saved =
        save(mainWindow, output + "/main-window.png") && save(*parGen, output + "/communication-editor.png");
    parGen->hide();

    const std::vector<std::pair<const char*, QWidget*>> shown = {{"main-window", &mainWindow},
                                                                 {"new-configuration", windows.newProject},
                                                                 {"open-configuration", windows.openConf},
                                                                 {"communication", parGen},
                                                                 {"lorawan-access", windows.gateway},
                                                                 {"update-device", windows.boot},
                                                                 {"options", windows.softOptions},
                                                                 {"about", windows.about}};
    QDir(output).mkpath("windows");
    for (const char* language : {"English", "Deutsch", "Italiano"}) {
        if (QString(language) != "English" &&
            !Read_Lang_File(messages,
                            std::filesystem::path(VELLORAN_LANGUAGES) / (std::string(language) + ".lng")))
            return 1;
        WindowTexts::applyAll();
        for (const auto& [name, window] : shown) {
            saved = save(*window, QString("%1/windows/%2-%3.png").arg(output, name, language)) && saved;
            if (window != &mainWindow)
                window->hide();
        }
    }
    return saved ? 0 : 1;
}
