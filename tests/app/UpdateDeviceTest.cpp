#include "app/ProgramState.h"
#include "app/gui/TFNew_Project.h"
#include "app/gui/TFOpenConf.h"
#include "app/gui/TFVelloranFirmWare.h"
#include "app/gui/WindowValues.h"
#include "common/gui/StartProgram.h"
#include "support/ModalDriver.h"
#include "support/ScriptedEcho.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/TempDir.h"
#include "support/UserActions.h"
#include "text/MessageCatalogue.h"
#include "text/Messages.h"
#include "update/gui/TFBoot.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>

namespace velloran {
namespace {

namespace fs = std::filesystem;

class NoProgram final : public ProgramStarter {
public:
    Result<ProgramEnd> Start_Program(const QString& program, const QString&, bool) override {
        return Failure{msg::CannotStart, {program.toStdString(), std::string("not here")}};
    }
};

// The main window with a configuration "Plant" open and the update window attached.
class UpdateDevice : public ::testing::Test {
protected:
    UpdateDevice() {
        window = std::make_unique<TFVelloranFirmWare>(state, messages, boxes, dir.path());
        auto* newProject = new TFNew_Project(projectCreator(state), messages, boxes, window.get());
        boot = new TFBoot(bootValues(state), messages, boxes, echo, time, starter, window.get());
        window->attachWindows({.newProject = newProject,
                               .openConf = new TFOpenConf(state.run.Projects_Dir, state.run.Project_Dir,
                                                          messages, window.get()),
                               .boot = boot});
        test::whenShown(newProject, [newProject] {
            test::retype(newProject->findChild<QLineEdit*>("E_New_Proj"), "Plant");
            test::clickButton(newProject->findChild<QAbstractButton*>("Btn_OK"));
        });
        test::clickButton(window->findChild<QAbstractButton*>("Btn_New"));
    }

    fs::path project() const { return dir.path() / "PROJECTS" / "Plant"; }

    // Clicks "Update Device"; true when the update window came up, modal and in its Ethernet mode.
    bool updateWindowShown() {
        bool shown = false;
        boot->Form_Type = 0;
        test::whenShown(boot, [this, &shown] {
            shown = boot->isModal() && boot->Form_Type == 1;
            boot->reject();
        });
        test::clickButton(window->findChild<QAbstractButton*>("Btn_CreateBin"));
        return shown;
    }

    test::TempDir dir;
    ProgramState state;
    Messages messages;
    test::ScriptedMessageBoxes boxes;
    test::FakeTime time;
    test::ScriptedEcho echo{time, {32}};
    NoProgram starter;
    std::unique_ptr<TFVelloranFirmWare> window;
    TFBoot* boot = nullptr;
};

TEST_F(UpdateDevice, CompilesWritesBothImagesAndShowsTheUpdateWindow) {
    ASSERT_TRUE(fs::is_directory(project() / "bin"));
    EXPECT_TRUE(updateWindowShown());
    EXPECT_TRUE(boxes.shown.empty()) << boxes.texts().join("\n").toStdString();
    EXPECT_EQ(fs::file_size(project() / "bin" / "bank1.bin"), 2048u);
    EXPECT_TRUE(fs::is_regular_file(project() / "bin" / "bank2.bin"));
}

TEST_F(UpdateDevice, ACompilationErrorIsShownAndNoWindowOpens) {
    dir.write(
        "PROJECTS/Plant/LoRaWAN_Gateway.xml",
        "<LoRaWAN_Gateway><LoRaWAN_Devices_List><LoRaWAN_Device Enable=\"Y\"><LoRaWAN_Rules>"
        "<LoRaWAN_UpLink_Rules/><LoRaWAN_DownLink_Rules><Rule Enable=\"Y\" Port=\"1\" StartBit=\"one\"/>"
        "</LoRaWAN_DownLink_Rules></LoRaWAN_Rules></LoRaWAN_Device></LoRaWAN_Devices_List>"
        "</LoRaWAN_Gateway>");
    dir.write("PROJECTS/Plant/bin/bank1.bin", "earlier");
    EXPECT_FALSE(updateWindowShown());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].kind, "error");
    EXPECT_TRUE(boxes.shown[0].text.contains("DeviceEUI")) << boxes.shown[0].text.toStdString();
    EXPECT_EQ(test::readFile(project() / "bin" / "bank1.bin"), "earlier");
}

// A file where the bin folder belongs: the images cannot be written, even by the superuser.
TEST_F(UpdateDevice, ImagesThatCannotBeWrittenAreShownAndNoWindowOpens) {
    fs::remove_all(project() / "bin");
    dir.write("PROJECTS/Plant/bin", "a file");
    EXPECT_FALSE(updateWindowShown());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].kind, "error");
    EXPECT_TRUE(boxes.shown[0].text.contains("bin")) << boxes.shown[0].text.toStdString();
}

} // namespace
} // namespace velloran
