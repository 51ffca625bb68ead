#include "common/gui/StartProgram.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QStandardPaths>

namespace velloran {
namespace {

using namespace std::chrono_literals;

qint64 millisecondsToRun(ProgramStarter& starter, const QString& program, const QString& parameter,
                         bool startable = true) {
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(starter.Start_Program(program, parameter, false), startable) << program.toStdString();
    return timer.elapsed();
}

TEST(StartProgram, WaitsForTheProgramToEnd) {
    const QString sleep = QStandardPaths::findExecutable("sleep");
    ASSERT_FALSE(sleep.isEmpty());
    ProcessStarter starter(10s);
    EXPECT_GE(millisecondsToRun(starter, sleep, "0.3"), 250);
    EXPECT_LT(millisecondsToRun(starter, sleep, "0.3"), 5000);
}

TEST(StartProgram, ReturnsAtTheLimitWhileTheProgramRunsOn) {
    ProcessStarter starter(300ms);
    const qint64 waited = millisecondsToRun(starter, QStandardPaths::findExecutable("sleep"), "30");
    EXPECT_GE(waited, 300);
    EXPECT_LT(waited, 5000);
}

TEST(StartProgram, AProgramThatCannotStartReturnsAtOnce) {
    ProcessStarter starter(10s);
    EXPECT_LT(millisecondsToRun(starter, "/nonexistent/Ethernet_Update.exe", "", false), 1000);
}

} // namespace
} // namespace velloran
