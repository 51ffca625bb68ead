#include "common/gui/StartProgram.h"

#include "support/FailureText.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <csignal>
#include <fstream>

namespace velloran {
namespace {

using namespace std::chrono_literals;

// Far longer than any program here takes to start or end on a loaded machine: a wait that ends at
// the program's end ends well within half of it.
constexpr auto kLimit = 60s;

bool processGone(pid_t pid) {
    return ::kill(pid, 0) == -1 && errno == ESRCH;
}

// Every program a test starts writes its process id first, so that the test can end it and see it
// gone: nothing a test starts outlives it.
class StartProgram : public ::testing::Test {
protected:
    test::TempDir dir;

    // Runs `command` through the shell, which becomes the command by exec and so keeps its id.
    Result<ProgramEnd> run(ProcessStarter& starter, const std::string& command, qint64& waited) {
        const QString script =
            QString("echo $$ > '%1'; exec %2").arg((dir.path() / "pid").c_str(), command.c_str());
        QElapsedTimer timer;
        timer.start();
        auto result = starter.Start_Program(QStandardPaths::findExecutable("sh"),
                                            QString("-c \"%1\"").arg(script), false);
        waited = timer.elapsed();
        return result;
    }

    void TearDown() override {
        pid_t pid = 0;
        if (!(std::ifstream(dir.path() / "pid") >> pid))
            return;
        ::kill(pid, SIGKILL);
        QElapsedTimer timer;
        timer.start();
        while (!processGone(pid) && timer.elapsed() < kLimit / 1ms) {
            QCoreApplication::processEvents(); // a program left running is reaped by its process object
            QThread::msleep(10);
        }
        EXPECT_TRUE(processGone(pid)) << "process " << pid << " outlived its test";
    }
};

TEST_F(StartProgram, WaitsForTheProgramToEnd) {
    ProcessStarter starter(kLimit);
    qint64 waited = 0;
    const auto end = run(starter, "sleep 0.3", waited);
    ASSERT_TRUE(end.ok());
    EXPECT_TRUE(end.value().ended);
    EXPECT_GE(waited, 300);
    EXPECT_LT(waited, kLimit / 2 / 1ms) << "returned at the limit, not at the end";
}

TEST_F(StartProgram, TellsTheExitStatusAndTheLastLinesPrinted) {
    ProcessStarter starter(kLimit);
    qint64 waited = 0;
    const auto end = run(starter, "sh -c 'seq 1 9; echo refused >&2; exit 3'", waited);
    ASSERT_TRUE(end.ok());
    EXPECT_TRUE(end.value().ended);
    EXPECT_FALSE(end.value().crashed);
    EXPECT_EQ(end.value().exitCode, 3);
    EXPECT_EQ(end.value().lastLines, (QStringList{"5", "6", "7", "8", "9", "refused"}));
}

// A key pressed while the program runs, Escape above all, is not acted on when it has ended. The
// program ends only once the keys were given, however slowly the machine runs.
TEST_F(StartProgram, KeysPressedWhileWaitingAreDropped) {
    QLineEdit edit;
    edit.show();
    const std::string given = (dir.path() / "keys-given").string();
    QTimer::singleShot(0, &edit, [&edit, given] {
        QTest::keyClicks(&edit, "typed");
        QTest::keyClick(&edit, Qt::Key_Escape);
        const std::ofstream created(given);
    });
    ProcessStarter starter(kLimit);
    qint64 waited = 0;
    const auto end = run(starter, "sh -c 'until [ -e " + given + " ]; do sleep 0.01; done'", waited);
    ASSERT_TRUE(end.ok());
    EXPECT_TRUE(end.value().ended) << "the keys were never given while the program ran";
    QCoreApplication::processEvents();
    EXPECT_EQ(edit.text(), "");
    QTest::keyClicks(&edit, "after");
    EXPECT_EQ(edit.text(), "after") << "the keys work again";
}

TEST_F(StartProgram, ReturnsAtTheLimitWhileTheProgramRunsOn) {
    ProcessStarter starter(300ms);
    qint64 waited = 0;
    const auto end = run(starter, "sleep 120", waited);
    ASSERT_TRUE(end.ok());
    EXPECT_FALSE(end.value().ended);
    EXPECT_GE(waited, 300);
    EXPECT_LT(waited, kLimit / 2 / 1ms) << "waited on after the limit";
    pid_t pid = 0;
    ASSERT_TRUE(std::ifstream(dir.path() / "pid") >> pid);
    EXPECT_FALSE(processGone(pid)) << "the program runs on past the limit";
}

TEST_F(StartProgram, AProgramThatCannotStartIsReportedAtOnce) {
    ProcessStarter starter(kLimit);
    for (const auto& program : {dir.path() / "Ethernet_Update.exe", dir.path()}) {
        QElapsedTimer timer;
        timer.start();
        const auto started = starter.Start_Program(QString::fromStdString(program.string()), "", false);
        EXPECT_LT(timer.elapsed(), kLimit / 2 / 1ms) << "reported at the limit";
        ASSERT_FALSE(started.ok()) << program;
        EXPECT_TRUE(
            test::englishText(started.error()).starts_with("Cannot start \"" + program.string() + "\": "))
            << test::englishText(started.error());
    }
}

} // namespace
} // namespace velloran
