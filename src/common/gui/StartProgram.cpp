#include "common/gui/StartProgram.h"

#include "common/MessageNumbers.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QProcess>
#include <QThread>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <csignal>
#endif

namespace velloran {
namespace {

// The program is started detached, so that one still running at the limit outlives the wait (and
// this program); its end is then watched through its process id.
bool processRunning(qint64 pid) {
#ifdef Q_OS_WIN
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
    if (!process)
        return false;
    const bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    CloseHandle(process);
    return running;
#else
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
#endif
}

bool isInput(QEvent::Type type) {
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        return true;
    default:
        return false;
    }
}

// Drops the user's input for as long as it lives.
class InputDropper final : public QObject {
public:
    InputDropper() { QCoreApplication::instance()->installEventFilter(this); }
    ~InputDropper() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override { return isInput(event->type()); }
};

} // namespace

Result<void> ProcessStarter::Start_Program(const QString& NomeSW, const QString& Parameter, bool hidden) {
    QProcess process;
    process.setProgram(NomeSW);
    process.setArguments(QProcess::splitCommand(Parameter));
    // the started program shares no console or pipe with this one
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
#ifdef Q_OS_WIN
    if (hidden)
        process.setCreateProcessArgumentsModifier(
            [](QProcess::CreateProcessArguments* args) { args->flags |= CREATE_NO_WINDOW; });
#else
    Q_UNUSED(hidden);
#endif
    qint64 pid = 0;
    if (!process.startDetached(&pid))
        return Failure{msg::CannotStart, {NomeSW.toStdString(), process.errorString().toStdString()}};
    QElapsedTimer elapsed;
    elapsed.start();
    const InputDropper dropped;
    while (processRunning(pid) && elapsed.elapsed() < limit_.count()) {
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
    return {};
}

} // namespace velloran
