#pragma once

#include "lorawan/GatewayEditor.h"

#include <QString>

#include <vector>

class QWidget;

namespace velloran {

class MessageBoxes;
class Messages;

// A failure in the words of the message table.
QString failureText(const Messages& messages, const Failure& failure);
// Failures one a line.
QString failureLines(const Messages& messages, const std::vector<Failure>& failures);

// The gateway editor's questions as the window's message boxes.
class GridQuestionBoxes final : public GridQuestions {
public:
    GridQuestionBoxes(QWidget* window, const Messages& messages, MessageBoxes& boxes)
        : window_(window), messages_(messages), boxes_(boxes) {}

    bool ask(const std::vector<Failure>& question) override;
    bool confirm(const std::vector<Failure>& question) override;
    void refuse(const Failure& error) override;
    ChangedFileChoice changedElsewhere(const std::vector<Failure>& question) override;

private:
    QWidget* window_;
    const Messages& messages_;
    MessageBoxes& boxes_;
};

} // namespace velloran
