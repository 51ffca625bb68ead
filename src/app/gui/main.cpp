// The configurator's program entry: creates every window once, main window first, and runs the
// event loop until the main window closes.

#include "app/ProgramState.h"
#include "app/gui/ProgramApplication.h"
#include "app/gui/TFAbout.h"
#include "app/gui/TFNew_Project.h"
#include "app/gui/TFOpenConf.h"
#include "app/gui/TFSoftOptions.h"
#include "app/gui/TFVelloranFirmWare.h"
#include "app/gui/WindowValues.h"
#include "common/gui/FileDialogs.h"
#include "common/gui/MessageBoxes.h"
#include "common/gui/StartProgram.h"
#include "common/gui/ToolkitTranslation.h"
#include "common/gui/WindowLook.h"
#include "lorawan/gui/TFLoRaWAN_Gateway.h"
#include "params/gui/TFParGen.h"
#include "text/Messages.h"
#include "update/gui/TFBoot.h"

#include <QApplication>

int main(int argc, char** argv) {
    velloran::ProgramApplication app(argc, argv);
    // The name titles the message boxes. It is the application name, not the display name: the window
    // systems' platform plugins append a display name to every window title ("Set Communication —
    // Velloran"), and each window's title reads exactly its own text.
    QApplication::setApplicationName("Velloran");
    using namespace velloran;
    paintEveryWindow();

    ProgramState state;
    Messages messages;
    QtMessageBoxes boxes(messages);
    QtFileDialogs files;
    app.reportFailuresWith(messages, boxes);
    // the update window's helpers outlive the windows, which are destroyed with the main window
    const auto echo = update::systemEchoClient();
    update::SteadyPacer pacer;
    ProcessStarter starter;

    // The main window's creation fills the state and the message table that the others read; the
    // others follow in a fixed order and are shown modally from it.
    TFVelloranFirmWare mainWindow(state, messages, boxes,
                                  QApplication::applicationDirPath().toStdU16String());
    TFVelloranFirmWare::Windows windows;
    windows.newProject = new TFNew_Project(projectCreator(state), messages, boxes, &mainWindow);
    windows.openConf = new TFOpenConf(state.run.Projects_Dir, state.run.Project_Dir, messages, &mainWindow);
    windows.about = new TFAbout(state.run, &mainWindow);
    windows.softOptions =
        new TFSoftOptions(state.settings, state.run.Language_Dir, messages, boxes, &mainWindow);
    windows.boot = new TFBoot(bootValues(state), messages, boxes, *echo, pacer, starter, &mainWindow);
    windows.parGen = new TFParGen(state.run.ParGen_File, messages, boxes, &mainWindow);
    windows.gateway = new TFLoRaWAN_Gateway(gatewayValues(state), messages, boxes, files, &mainWindow);
    mainWindow.attachWindows(windows);
    const ToolkitTranslation toolkitTexts(messages);

    mainWindow.show();
    return QApplication::exec();
}
