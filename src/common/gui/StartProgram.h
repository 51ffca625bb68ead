#pragma once

#include "common/Result.h"

#include <QString>
#include <QStringList>

#include <chrono>

namespace velloran {

// How a started program ended, or that it still ran when the wait ended.
struct ProgramEnd {
    bool ended = true; // false: still running at the limit
    int exitCode = 0;
    bool crashed = false;
    QStringList lastLines; // the last lines it printed, standard output and error together
};

// Starts a program and waits for its end, for at most `limit`. While it waits the windows keep
// repainting but take no input: keys and clicks given meanwhile are dropped, not acted on
// afterwards. A program that cannot be started is a failure, returned at once; a program still
// running at the limit is left running, and that is success.
class ProgramStarter {
public:
    virtual ~ProgramStarter() = default;
    // `hidden` starts the program without showing its window.
    virtual Result<ProgramEnd> Start_Program(const QString& NomeSW, const QString& Parameter,
                                             bool hidden) = 0;
};

class ProcessStarter final : public ProgramStarter {
public:
    explicit ProcessStarter(std::chrono::milliseconds limit = std::chrono::seconds(150)) : limit_(limit) {}
    Result<ProgramEnd> Start_Program(const QString& NomeSW, const QString& Parameter, bool hidden) override;

private:
    std::chrono::milliseconds limit_;
};

} // namespace velloran
