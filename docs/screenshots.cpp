// Draws the README's pictures from the real windows: the main window with a configuration open, and
// the communication editor showing that configuration.
//   cmake --build build --target velloran_screenshots && QT_QPA_PLATFORM=offscreen
//   build/bin/velloran_screenshots docs

#include "app/gui/TFNew_Project.h"
#include "app/gui/TFOpenConf.h"
#include "app/gui/TFVelloranFirmWare.h"
#include "common/ProgramState.h"
#include "common/gui/MessageBoxes.h"
#include "params/gui/TFParGen.h"
#include "text/Messages.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include <iostream>

namespace {

bool save(QWidget& window, const QString& file) {
    window.show();
    QApplication::processEvents();
    if (window.grab().save(file))
        return true;
    std::cerr << "cannot write " << file.toStdString() << '\n';
    return false;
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

    // a portable workspace that remembers the configuration Plant1
    QTemporaryDir workspace;
    QDir(workspace.path()).mkpath("PROJECTS/Plant1/bin");
    QFile settings(workspace.filePath("Velloran.xml"));
    if (!settings.open(QIODevice::WriteOnly) ||
        settings.write(
            "<Conf_Settings><lastproj><projectname>Plant1</projectname></lastproj></Conf_Settings>") < 0)
        return 1;
    settings.close();

    ProgramState state;
    Messages messages;
    QtMessageBoxes boxes;
    TFVelloranFirmWare mainWindow(state, messages, boxes, workspace.path().toStdU16String());
    TFVelloranFirmWare::Windows windows;
    windows.newProject = new TFNew_Project(state, messages, boxes, &mainWindow);
    windows.openConf = new TFOpenConf(state, messages, &mainWindow);
    auto* parGen = new TFParGen(state, messages, boxes, &mainWindow);
    windows.parGen = parGen;
    mainWindow.attachWindows(windows);

    const bool saved =
        save(mainWindow, output + "/main-window.png") && save(*parGen, output + "/communication-editor.png");
    return saved ? 0 : 1;
}
