#include "common/gui/StartProgram.h"

#include "text/MessageCatalogue.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QProcess>
#include <QTemporaryFile>

#include <memory>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace velloran {
namespace {

constexpr int LinesKept = 6;
constexpr int PollInterval = 10; // ms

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

QStringList lastLines(QFile& output) {
    QStringList lines = QString::fromLocal8Bit(output.readAll()).split('\n', Qt::SkipEmptyParts);
    for (QString& line : lines)
        line = line.trimmed();
    lines.removeAll(QString());
    return lines.mid(std::max<qsizetype>(0, lines.size() - LinesKept));
}

} // namespace

// The program prints into a file, not a pipe: one still running when the wait ends, or when this
// program ends, must not lose its output channel mid-update.
Result<ProgramEnd> ProcessStarter::Start_Program(const QString& NomeSW, const QString& Parameter,
                                                 bool hidden) {
    QTemporaryFile output;
    if (!output.open())
        return Failure{msg::CannotStart, {NomeSW.toStdString(), output.errorString().toStdString()}};
    output.close(); // the program opens it itself
    auto process = std::make_unique<QProcess>();
    process->setProgram(NomeSW);
    process->setArguments(QProcess::splitCommand(Parameter));
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(output.fileName());
    process->setProcessChannelMode(QProcess::MergedChannels);
#ifdef Q_OS_WIN
    if (hidden)
        process->setCreateProcessArgumentsModifier(
            [](QProcess::CreateProcessArguments* args) { args->flags |= CREATE_NO_WINDOW; });
#else
    Q_UNUSED(hidden);
#endif
    process->start();
    if (!process->waitForStarted())
        return Failure{msg::CannotStart, {NomeSW.toStdString(), process->errorString().toStdString()}};
    QElapsedTimer elapsed;
    elapsed.start();
    {
        const InputDropper dropped;
        while (process->state() != QProcess::NotRunning && elapsed.elapsed() < limit_.count()) {
            QCoreApplication::processEvents();
            process->waitForFinished(PollInterval);
        }
    }
    if (process->state() != QProcess::NotRunning) {
        // runs on: the process object goes when the program ends, and is never the one that ends it
        QObject::connect(process.get(), &QProcess::finished, process.get(), &QObject::deleteLater);
        output.setAutoRemove(false);
        process.release();
        ProgramEnd runsOn;
        runsOn.ended = false;
        return runsOn;
    }
    ProgramEnd end;
    end.exitCode = process->exitCode();
    end.crashed = process->exitStatus() == QProcess::CrashExit;
    if (output.open())
        end.lastLines = lastLines(output);
    return end;
}

} // namespace velloran
