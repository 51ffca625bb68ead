#include "app/ProgramState.h"
#include "app/gui/TFNew_Project.h"
#include "app/gui/TFOpenConf.h"
#include "app/gui/TFVelloranFirmWare.h"
#include "app/gui/WindowValues.h"
#include "common/gui/StartProgram.h"
#include "lorawan/GatewayDocument.h"
#include "lorawan/gui/TFLoRaWAN_Gateway.h"
#include "params/gui/TFParGen.h"
#include "support/ModalDriver.h"
#include "support/ScriptedEcho.h"
#include "support/ScriptedFileDialogs.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/TempDir.h"
#include "text/Messages.h"
#include "update/gui/TFBoot.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTest>

#include <functional>

namespace velloran {
namespace {

namespace fs = std::filesystem;

class NoProgram final : public ProgramStarter {
public:
    Result<ProgramEnd> Start_Program(const QString&, const QString&, bool) override { return ProgramEnd{}; }
};

// The keys go where the focus is, as they go for a user; nothing is clicked.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr) << "no focus";
    QTest::keyClick(focus, key, modifiers);
    QCoreApplication::processEvents();
}

// The first key opens a cell's editor, which takes the rest.
void type(const QString& text) {
    for (const QChar c : text) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr) << "no focus for " << text.toStdString();
        QTest::keyClicks(focus, QString(c));
    }
    QCoreApplication::processEvents();
}

// Presses Tab until the focus is on `target`, as a user walks to a control; false when it never comes.
bool tabTo(const QWidget* target) {
    for (int presses = 0; presses < 100; ++presses) {
        if (QApplication::focusWidget() == target)
            return true;
        if (!QApplication::focusWidget())
            return false;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    return false;
}

// Types `text` into the next cell and ends the edit.
void typeCell(const QString& text) {
    press(Qt::Key_Tab);
    type(text);
    press(Qt::Key_Return);
}

// Runs `keys` in the modal window once it is up; a window the keys leave open fails the test and is
// closed, so that the test goes on.
void whenShown(QDialog* dialog, std::function<void()> keys) {
    test::whenShown(dialog, [dialog, keys = std::move(keys)] {
        // the keys go to the new window once the window system has given it the focus
        const auto focused = [dialog] { return dialog->isAncestorOf(QApplication::focusWidget()); };
        EXPECT_TRUE(QTest::qWaitFor(focused, 5000)) << dialog->objectName().toStdString();
        keys();
        if (dialog->isVisible()) {
            ADD_FAILURE() << dialog->objectName().toStdString() << " is still open, the focus on "
                          << QApplication::focusWidget()->objectName().toStdString();
            dialog->done(QDialog::Rejected);
        }
    });
}

class KeyboardJob : public ::testing::Test {
protected:
    KeyboardJob() {
        window = std::make_unique<TFVelloranFirmWare>(state, messages, boxes, dir.path());
        newProject = new TFNew_Project(projectCreator(state), messages, boxes, window.get());
        parGen = new TFParGen(state.run.ParGen_File, messages, boxes, window.get());
        gateway = new TFLoRaWAN_Gateway(gatewayValues(state), messages, boxes, files, window.get());
        boot = new TFBoot(bootValues(state), messages, boxes, echo, time, starter, window.get());
        window->attachWindows({.newProject = newProject,
                               .openConf = new TFOpenConf(state.run.Projects_Dir, state.run.Project_Dir,
                                                          messages, window.get()),
                               .parGen = parGen,
                               .gateway = gateway,
                               .boot = boot});
        window->show();
        QApplication::setActiveWindow(window.get());
        QCoreApplication::processEvents();
    }
    QPushButton* button(QWidget* parent, const char* name) {
        return parent->findChild<QPushButton*>(QString::fromLatin1(name));
    }
    // Walks to the button and presses the space bar on it; `then` runs in the modal window it opens.
    void pressButton(QWidget* parent, const char* name, QDialog* opened = nullptr,
                     std::function<void()> then = {}) {
        // a window closed: a window manager activates the one below it, the test platform does not
        if (!parent->isAncestorOf(QApplication::focusWidget()))
            QApplication::setActiveWindow(parent->window());
        const auto focused = [parent] { return parent->isAncestorOf(QApplication::focusWidget()); };
        ASSERT_TRUE(QTest::qWaitFor(focused, 5000)) << "no focus in " << parent->objectName().toStdString();
        ASSERT_TRUE(tabTo(button(parent, name))) << name;
        if (opened)
            whenShown(opened, std::move(then));
        press(Qt::Key_Space);
    }

    test::TempDir dir;
    ProgramState state;
    Messages messages;
    test::ScriptedMessageBoxes boxes;
    test::ScriptedFileDialogs files;
    test::FakeTime time;
    test::ScriptedEcho echo{time, {32}};
    NoProgram starter;
    std::unique_ptr<TFVelloranFirmWare> window;
    TFNew_Project* newProject = nullptr;
    TFParGen* parGen = nullptr;
    TFLoRaWAN_Gateway* gateway = nullptr;
    TFBoot* boot = nullptr;
};

// New Configuration, Set Communication, a device with an uplink rule, OK, Update Device: by keys.
TEST_F(KeyboardJob, TheWholeJobWithoutAMouse) {
    pressButton(window.get(), "Btn_New", newProject, [] {
        type("Plant");
        press(Qt::Key_Return);
    });
    ASSERT_EQ(state.settings.Project_Name, "Plant") << boxes.texts().join('\n').toStdString();

    boxes.answerNext(true); // saved despite the warnings of a new project's defaults
    pressButton(window.get(), "Btn_Prm_Gen", parGen, [this] { pressButton(parGen, "Btn_OK"); });
    EXPECT_TRUE(fs::exists(dir.path() / "PROJECTS" / "Plant" / "ParGen.xml"));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].kind, "confirm");
    boxes.shown.clear();

    pressButton(window.get(), "Btn_LoRaWAN_Access", gateway, [this] {
        auto* devices = gateway->findChild<QTableView*>("ASG_LoRaWAN_Device_List");
        ASSERT_EQ(QApplication::focusWidget(), devices) << "the window opens in its device table";
        typeCell("70B3D57ED0000001");
        typeCell("0000000000000000");
        typeCell("meter");
        press(Qt::Key_Tab);
        press(Qt::Key_Down, Qt::AltModifier);
        press(Qt::Key_Down); // the first entry: ABP
        press(Qt::Key_Return);
        press(Qt::Key_Return);
        typeCell("000102030405060708090A0B0C0D0E0F");
        typeCell("101112131415161718191A1B1C1D1E1F");
        press(Qt::Key_Tab); // the application key is not an ABP device's
        typeCell("26011BDA");
        press(Qt::Key_Tab);
        press(Qt::Key_Down, Qt::AltModifier);
        press(Qt::Key_Down); // class A
        press(Qt::Key_Return);
        press(Qt::Key_Return);
        typeCell("60000");
        press(Qt::Key_Tab, Qt::ControlModifier); // out of the device table, to the rule pages
        press(Qt::Key_Tab);
        typeCell("2");
        typeCell("0");
        typeCell("1");
        press(Qt::Key_Tab);
        press(Qt::Key_Space); // Hex checked
        typeCell("0A");
        typeCell("1");
        typeCell("4");
        typeCell("10");
        press(Qt::Key_Tab, Qt::ControlModifier); // out of the rule table, to OK
        EXPECT_EQ(QApplication::focusWidget(), button(gateway, "Btn_OK"));
        press(Qt::Key_Space);
    });
    EXPECT_TRUE(boxes.shown.empty()) << boxes.texts().join('\n').toStdString();
    DeviceList saved;
    ASSERT_TRUE(Load_Configuration(saved, state.run.LoRaWAN_Gateway_File, true).complete());
    EXPECT_EQ(saved[0].DeviceEUI, "70B3D57ED0000001");
    EXPECT_EQ(saved[0].NetSessKey, "000102030405060708090A0B0C0D0E0F");
    ASSERT_FALSE(saved[0].UpLinkRules.empty());
    EXPECT_EQ(saved[0].UpLinkRules[0].PosBit, "10");

    bool updateShown = false;
    pressButton(window.get(), "Btn_CreateBin", boot, [&updateShown] {
        updateShown = true;
        press(Qt::Key_Escape);
    });
    EXPECT_TRUE(updateShown);
    EXPECT_TRUE(fs::exists(dir.path() / "PROJECTS" / "Plant" / "bin" / "bank2.bin"));
}

} // namespace
} // namespace velloran
