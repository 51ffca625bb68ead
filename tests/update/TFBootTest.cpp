#include "update/gui/TFBoot.h"

#include "common/Defaults.h"
#include "common/gui/StartProgram.h"
#include "support/CaseName.h"
#include "support/ScriptedEcho.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/SmallProjectImages.h"
#include "support/TempDir.h"
#include "support/UserActions.h"
#include "text/Messages.h"
#include "update/UpdateJob.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QThread>

#include <csignal>
#include <fstream>
#include <functional>

void PrintTo(const QString& text, std::ostream* out) {
    *out << text.toStdString();
}

namespace velloran {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Records the programs it was asked to start instead of starting them.
class RecordingStarter final : public ProgramStarter {
public:
    Result<ProgramEnd> Start_Program(const QString& NomeSW, const QString& Parameter, bool hidden) override {
        started.push_back(NomeSW);
        EXPECT_TRUE(Parameter.isEmpty());
        EXPECT_FALSE(hidden);
        return ProgramEnd{};
    }
    QStringList started;
};

// Lets the window's events through until the condition holds or `limit` has passed; the limit is
// far above what any wait here takes on a loaded machine.
bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = 60s) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > limit.count())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return true;
}

// A program folder with the firmware and a project with its images, and the update window over it.
class BootWindow : public ::testing::Test {
protected:
    BootWindow() {
        dir.write("MASTER/Sim8140.sim", "firmware");
        dir.write("PROJECTS/Plant/bin/bank1.bin", test::smallProjectImages().bank1);
        dir.write("PROJECTS/Plant/bin/bank2.bin", test::smallProjectImages().bank2);
        dir.write(update::UpdaterProgramName, "");
    }

    TFBoot& open() {
        if (!window)
            window = std::make_unique<TFBoot>(TFBoot::ProgramValues{address, option, readBack, updaterSetting,
                                                                    dir.path(), masterDir, projectDir},
                                              messages, boxes, echo, time, *starter);
        window->show();
        QApplication::setActiveWindow(window.get());
        QCoreApplication::processEvents();
        return *window;
    }
    template <class Widget> Widget* child(const char* name) {
        auto* widget = window->findChild<Widget*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QLineEdit* box(int number) { return child<QLineEdit>(("E_IP" + std::to_string(number)).c_str()); }
    QStringList boxTexts() { return {box(1)->text(), box(2)->text(), box(3)->text(), box(4)->text()}; }
    void typeAddress(const QStringList& parts) {
        for (int i = 0; i < 4; ++i) {
            box(i + 1)->selectAll();
            QTest::keyClick(box(i + 1), Qt::Key_Backspace);
            QTest::keyClicks(box(i + 1), parts[i]);
        }
    }
    // Presses the update button and waits until the window answers again.
    void pressUpdate() {
        auto* update = child<QPushButton>("Btn_Update");
        QTest::mouseClick(update, Qt::LeftButton);
        ASSERT_TRUE(waitUntil([update] { return update->isEnabled(); }));
    }
    fs::path jobFile() const { return dir.path() / update::JobFileName; }

    test::TempDir dir;
    // the program's state the window reads and keeps
    std::string address = DefaultIPAddress;
    int option = update::FirmwareAndConfiguration;
    bool readBack = true;
    std::string updaterSetting;
    fs::path masterDir = dir.path() / "MASTER";
    fs::path projectDir = dir.path() / "PROJECTS" / "Plant";
    Messages messages;
    test::ScriptedMessageBoxes boxes;
    test::FakeTime time;
    test::ScriptedEcho echo{time, {32}};
    std::unique_ptr<ProgramStarter> starter = std::make_unique<RecordingStarter>();
    std::unique_ptr<TFBoot> window;
};

TEST_F(BootWindow, ShowsItsTextsAndTheRememberedChoices) {
    address = "192.168.2.205";
    option = update::Configuration;
    readBack = false;
    open();
    EXPECT_EQ(window->windowTitle(), "Update Device by Ethernet (UDP)");
    EXPECT_EQ(child<QLabel>("L_SW_Code")->text(), "QL8140");
    EXPECT_EQ(child<QLabel>("L_SW_Desc")->text(), "Update Device Using the Ethernet Port");
    EXPECT_EQ(child<QPushButton>("Btn_Update")->text(), "Execute Update Firmware");
    EXPECT_EQ(box(3)->toolTip(), "Insert third byte of IP Address");
    EXPECT_EQ(boxTexts(), (QStringList{"192", "168", "2", "205"}));
    auto* options = child<QComboBox>("CB_Update_Options");
    EXPECT_EQ(options->count(), 3);
    EXPECT_EQ(options->itemText(0), "Firmware + Configuration");
    EXPECT_EQ(options->currentText(), "Configuration");
    EXPECT_FALSE(child<QCheckBox>("CB_Update_Option_Read_Back")->isChecked());
    EXPECT_TRUE(box(1)->hasFocus());
    EXPECT_EQ(window->width(), 449);
}

TEST_F(BootWindow, AnAddressThatDoesNotSplitLeavesTheBoxes) {
    open();
    EXPECT_EQ(boxTexts(), (QStringList{"192", "168", "2", "205"})) << "the settings' default";
    window->hide();
    for (const char* remembered : {"10.0.0", "10.0.0.300", ""}) {
        address = remembered;
        open();
        EXPECT_EQ(boxTexts(), (QStringList{"192", "168", "2", "205"})) << remembered;
        window->hide();
    }
}

TEST_F(BootWindow, PointIsSwallowedAndMovesOnToTheNextBox) {
    open();
    typeAddress({"", "", "", ""});
    box(1)->setFocus();
    QTest::keyClicks(box(1), "10.");
    EXPECT_EQ(box(1)->text(), "10");
    EXPECT_TRUE(box(2)->hasFocus());
    box(4)->setFocus();
    QTest::keyClicks(box(4), "7.");
    EXPECT_EQ(box(4)->text(), "7");
    EXPECT_TRUE(box(4)->hasFocus()) << "the last box keeps the focus";
}

TEST_F(BootWindow, AnsweredWritesTheJobStoresTheChoicesAndStartsTheUpdater) {
    open();
    typeAddress({"127", "0", "0", "1"});
    test::choose(child<QComboBox>("CB_Update_Options"),
                 child<QComboBox>("CB_Update_Options")->itemText(update::Firmware));
    test::toggle(child<QCheckBox>("CB_Update_Option_Read_Back"));
    pressUpdate();

    EXPECT_EQ(boxes.texts(), QStringList{"The updater finished without error (exit status 0)."});
    EXPECT_EQ(echo.hosts, (std::vector<std::string>{"127.0.0.1", "127.0.0.1"}));
    EXPECT_EQ(window->ping_res, update::Answered);
    EXPECT_EQ(address, "127.0.0.1");
    EXPECT_EQ(option, update::Firmware);
    EXPECT_FALSE(readBack);
    update::UpdateJob expected{{"127", "0", "0", "1"}, update::Firmware, false, masterDir, projectDir};
    EXPECT_EQ(test::readFile(jobFile()), update::jobDocument(expected));
    const auto* recording = static_cast<RecordingStarter*>(starter.get());
    EXPECT_EQ(recording->started,
              QStringList{QString::fromStdString((dir.path() / "Ethernet_Update").string())});
    EXPECT_TRUE(window->isVisible()) << "the window stays open";
}

struct NotAnsweredCase {
    std::string name;
    std::vector<int> replies;
    QStringList address;
    QString kind;
    QString text;
};

class BootWindowNotAnswered : public BootWindow, public ::testing::WithParamInterface<NotAnsweredCase> {};

TEST_P(BootWindowNotAnswered, TellsWhyAndStoresNothing) {
    const auto& row = GetParam();
    address = "10.1.1.1";
    echo.replies = row.replies;
    open();
    typeAddress(row.address);
    pressUpdate();

    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].kind, row.kind);
    EXPECT_EQ(boxes.shown[0].text, row.text);
    EXPECT_EQ(address, "10.1.1.1");
    EXPECT_EQ(option, update::FirmwareAndConfiguration);
    EXPECT_FALSE(fs::exists(jobFile()));
    EXPECT_TRUE(static_cast<RecordingStarter*>(starter.get())->started.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Converters, BootWindowNotAnswered,
    ::testing::Values(
        NotAnsweredCase{"NeverAnswers", {0}, {"10", "0", "0", "9"}, "warning", "Device Not Found!"},
        // the 12th attempt answers, the 13th and 14th time out
        NotAnsweredCase{"LateAnswerThenTimeOut",
                        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 32, 0},
                        {"10", "0", "0", "9"},
                        "warning",
                        "Device Not Found!"},
        NotAnsweredCase{
            "NotAnAddress", {32}, {"10", "0", "0", "x"}, "error", "Error!!! Check the Ip Address"},
        NotAnsweredCase{"SystemError",
                        {test::EchoError},
                        {"10", "0", "0", "9"},
                        "error",
                        "Cannot send an ICMP echo request to 10.0.0.9: Network is unreachable"}),
    test::CaseName{});

TEST_F(BootWindow, WhileLookingTheWindowAnswersAndTheButtonWaits) {
    std::promise<void> release;
    echo.gate = release.get_future().share();
    open();
    typeAddress({"10", "0", "0", "9"});
    auto* update = child<QPushButton>("Btn_Update");
    QTest::mouseClick(update, Qt::LeftButton);

    EXPECT_FALSE(update->isEnabled());
    EXPECT_EQ(child<QLabel>("L_Status")->text(), "Looking for the device at 10.0.0.9 ...");
    QTest::keyClicks(box(4), "9");
    EXPECT_EQ(box(4)->text(), "99") << "the window takes input while it looks";
    QTest::mouseClick(update, Qt::LeftButton);

    release.set_value();
    ASSERT_TRUE(waitUntil([update] { return update->isEnabled(); }));
    EXPECT_EQ(echo.hosts.size(), 2u) << "a second press while looking starts nothing";
    EXPECT_EQ(address, "10.0.0.9") << "the address of the press";
    EXPECT_EQ(child<QLabel>("L_Status")->text(), "");
}

TEST_F(BootWindow, ClosedWhileLookingTheAnswerIsDropped) {
    std::promise<void> release;
    echo.gate = release.get_future().share();
    open();
    typeAddress({"10", "0", "0", "9"});
    QTest::mouseClick(child<QPushButton>("Btn_Update"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>("Btn_Cancel"), Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());

    release.set_value();
    auto* update = child<QPushButton>("Btn_Update");
    ASSERT_TRUE(waitUntil([update] { return update->isEnabled(); }));
    EXPECT_FALSE(fs::exists(jobFile()));
    EXPECT_EQ(address, "192.168.2.205");
}

TEST_F(BootWindow, AMissingImageIsNamedAndNothingStarts) {
    fs::remove(projectDir / "bin" / "bank2.bin");
    open();
    pressUpdate();
    EXPECT_EQ(boxes.texts(),
              QStringList{QString::fromStdString("The file \"" + (projectDir / "bin" / "bank2.bin").string() +
                                                 "\" that the update sends does not exist")});
    EXPECT_FALSE(fs::exists(jobFile()));
    EXPECT_TRUE(static_cast<RecordingStarter*>(starter.get())->started.isEmpty());
}

// The updater stand-in: the test program, started as Ethernet_Update in the program folder. The window
// waits for its end far longer than it takes, unless a test sets a bound of its own.
class UpdaterLaunch : public BootWindow {
protected:
    UpdaterLaunch() {
        starter = std::make_unique<ProcessStarter>(60s);
        fs::remove(dir.path() / update::UpdaterProgramName);
        fs::create_symlink(FAKE_UPDATER, dir.path() / update::UpdaterProgramName);
    }
    ~UpdaterLaunch() override {
        // no updater outlives its test, nor the process object of one that ran on, which goes once
        // it has seen the updater end
        fs::remove(dir.path() / "hold");
        pid_t pid = 0;
        if (std::ifstream(dir.path() / "updater-pid") >> pid) {
            EXPECT_TRUE(waitUntil([pid] { return ::kill(pid, 0) == -1 && errno == ESRCH; }));
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(fs::exists(dir.path() / "updater-ended"));
    }
};

TEST_F(UpdaterLaunch, TheUpdaterReadsTheJobAndTheWindowWaitsForIt) {
    open();
    pressUpdate();
    EXPECT_TRUE(fs::exists(dir.path() / "updater-ended")) << "the window waited for its end";
    EXPECT_EQ(test::readFile(dir.path() / "updater-ran.xml"), test::readFile(jobFile()));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].kind, "information");
    EXPECT_EQ(boxes.shown[0].text, QString("The updater finished without error (exit status 0).\n\nIts last "
                                           "lines:\njob read: %1 bytes\nupdate done")
                                       .arg(fs::file_size(jobFile())));
}

TEST_F(UpdaterLaunch, AFailingUpdaterIsReportedWithItsExitStatus) {
    dir.write("exit-status", "4");
    open();
    pressUpdate();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].kind, "error");
    EXPECT_TRUE(boxes.shown[0].text.startsWith(
        "The updater ended with exit status 4: the device may not have been updated.\n\nIts last lines:\n"))
        << boxes.shown[0].text.toStdString();
}

// The held updater cannot end before the test lets it, so that it still runs when the window answers.
TEST_F(UpdaterLaunch, AtTheBoundTheWindowAnswersAgainWhileTheUpdaterRunsOn) {
    starter = std::make_unique<ProcessStarter>(300ms);
    dir.write("hold", "");
    open();
    QElapsedTimer timer;
    timer.start();
    pressUpdate();
    EXPECT_GE(timer.elapsed(), 300);
    EXPECT_EQ(boxes.texts(),
              QStringList{"The updater is still running and goes on by itself; this window answers again."});
    EXPECT_TRUE(waitUntil([this] { return fs::exists(dir.path() / "updater-ran.xml"); }));
    EXPECT_FALSE(fs::exists(dir.path() / "updater-ended"));
}

TEST_F(BootWindow, AMissingUpdaterIsNamedBeforeAnythingIsWritten) {
    fs::remove(dir.path() / update::UpdaterProgramName);
    open();
    pressUpdate();
    const std::string updater = (dir.path() / update::UpdaterProgramName).string();
    EXPECT_EQ(boxes.texts(),
              QStringList{QString::fromStdString("The updater \"" + updater +
                                                 "\" does not exist, so nothing was sent. Install "
                                                 "it there, then start the update again.")});
    EXPECT_FALSE(fs::exists(jobFile()));
    EXPECT_TRUE(static_cast<RecordingStarter*>(starter.get())->started.isEmpty());
}

// A fresh workspace's MASTER is empty: the first update sends the configuration.
TEST_F(BootWindow, WithoutFirmwareTheConfigurationIsOffered) {
    fs::remove(masterDir / "Sim8140.sim");
    open();
    EXPECT_EQ(child<QComboBox>("CB_Update_Options")->currentIndex(), update::Configuration);
    typeAddress({"127", "0", "0", "1"});
    pressUpdate();
    EXPECT_EQ(boxes.texts(), QStringList{"The updater finished without error (exit status 0)."});
    EXPECT_EQ(static_cast<RecordingStarter*>(starter.get())->started.size(), 1);
}

// The stand-in is a file without execute permission, which the system refuses to start even for an
// administrator; the box says so.
TEST_F(BootWindow, AnUpdaterThatCannotStartIsNamedWithTheSystemsReason) {
    starter = std::make_unique<ProcessStarter>(300ms);
    open();
    pressUpdate();
    const std::string updater = (dir.path() / update::UpdaterProgramName).string();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].kind, "error");
    const QString told = QString::fromStdString("Cannot start \"" + updater + "\": ");
    EXPECT_TRUE(boxes.shown[0].text.startsWith(told)) << boxes.shown[0].text.toStdString();
    EXPECT_TRUE(boxes.shown[0].text.contains("ermission denied")) << boxes.shown[0].text.toStdString();
    EXPECT_TRUE(fs::exists(jobFile()));
}

// The updater chosen in the options is the one started, wherever it lies.
TEST_F(BootWindow, TheUpdaterChosenInTheOptionsIsStarted) {
    const fs::path chosen = dir.write("maker tools/updater", "");
    updaterSetting = chosen.string();
    open();
    pressUpdate();
    EXPECT_EQ(boxes.texts(), QStringList{"The updater finished without error (exit status 0)."});
    EXPECT_EQ(static_cast<RecordingStarter*>(starter.get())->started,
              QStringList{QString::fromStdString(chosen.string())});
}

} // namespace
} // namespace velloran
