#pragma once

#include "common/Result.h"

#include <QString>

#include <chrono>

namespace velloran {

// Starts a program and waits for its end, for at most `limit`. While it waits the windows keep
// repainting but take no input: keys and clicks given meanwhile are dropped, not acted on afterwards. A
// program that cannot be started is a failure, returned at once; a program still running at the limit is left
// running, and that is success.
class ProgramStarter {
public:
    virtual ~ProgramStarter() = default;
    // `hidden` starts the program without showing its window.
    virtual Result<void> Start_Program(const QString& NomeSW, const QString& Parameter, bool hidden) = 0;
};

class ProcessStarter final : public ProgramStarter {
public:
    explicit ProcessStarter(std::chrono::milliseconds limit = std::chrono::seconds(150)) : limit_(limit) {}
    Result<void> Start_Program(const QString& NomeSW, const QString& Parameter, bool hidden) override;

private:
    std::chrono::milliseconds limit_;
};

} // namespace velloran
