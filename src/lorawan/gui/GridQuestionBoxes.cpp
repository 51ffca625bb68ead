#include "lorawan/gui/GridQuestionBoxes.h"

#include "common/gui/MessageBoxes.h"
#include "text/Messages.h"

#include <QStringList>

namespace velloran {

QString failureText(const Messages& messages, const Failure& failure) {
    return QString::fromStdString(messages.format(failure));
}

QString failureLines(const Messages& messages, const std::vector<Failure>& failures) {
    QStringList all;
    for (const auto& failure : failures)
        all << failureText(messages, failure);
    return all.join('\n');
}

bool GridQuestionBoxes::ask(const std::vector<Failure>& question) {
    return boxes_.question(window_, failureLines(messages_, question));
}

bool GridQuestionBoxes::confirm(const std::vector<Failure>& question) {
    return boxes_.confirm(window_, failureLines(messages_, question));
}

void GridQuestionBoxes::refuse(const Failure& error) {
    boxes_.error(window_, failureText(messages_, error));
}

ChangedFileChoice GridQuestionBoxes::changedElsewhere(const std::vector<Failure>& question) {
    return askAboutChangedFile(boxes_, window_, messages_, failureLines(messages_, question));
}

} // namespace velloran
