#pragma once

#include "lorawan/GatewayEditor.h"

#include <QString>
#include <QStringList>

#include <vector>

class QWidget;

namespace velloran {

class MessageBoxes;
class Messages;

// A failure, a question's line or a summary in the words of the message table.
QString failureText(const Messages& messages, const MessageText& entry);

// Failures or a question's lines, one a line.
template <class Entries> QString failureLines(const Messages& messages, const Entries& entries) {
    QStringList all;
    for (const MessageText& entry : entries)
        all << failureText(messages, entry);
    return all.join('\n');
}

// The gateway editor's questions as the window's message boxes.
class GridQuestionBoxes final : public GridQuestions {
public:
    GridQuestionBoxes(QWidget* window, const Messages& messages, MessageBoxes& boxes)
        : window_(window), messages_(messages), boxes_(boxes) {}

    bool ask(const Question& question) override;
    bool confirm(const Question& question) override;
    void refuse(const Failure& error) override;
    ChangedFileChoice changedElsewhere(const Question& question) override;

private:
    QWidget* window_;
    const Messages& messages_;
    MessageBoxes& boxes_;
};

} // namespace velloran
