#pragma once

#include <QString>

#include <chrono>

namespace velloran {

// Starts a program and waits for its end, for at most `limit`. While it waits the windows keep
// repainting but take no input. A program still running at the limit is left running.
class ProgramStarter {
public:
    virtual ~ProgramStarter() = default;
    // `hidden` starts the program without showing its window. False when the program could not be
    // started, so that the caller can say so instead of carrying on as if it had run.
    virtual bool Start_Program(const QString& NomeSW, const QString& Parameter, bool hidden) = 0;
};

class ProcessStarter final : public ProgramStarter {
public:
    explicit ProcessStarter(std::chrono::milliseconds limit = std::chrono::seconds(150)) : limit_(limit) {}
    bool Start_Program(const QString& NomeSW, const QString& Parameter, bool hidden) override;

private:
    std::chrono::milliseconds limit_;
};

} // namespace velloran
