#include "lorawan/gui/GridQuestionBoxes.h"

#include "common/gui/MessageBoxes.h"
#include "text/Messages.h"

namespace velloran {

QString failureText(const Messages& messages, const MessageText& entry) {
    return QString::fromStdString(messages.format(entry));
}

bool GridQuestionBoxes::ask(const Question& question) {
    return boxes_.question(window_, failureLines(messages_, question));
}

bool GridQuestionBoxes::confirm(const Question& question) {
    return boxes_.confirm(window_, failureLines(messages_, question));
}

void GridQuestionBoxes::refuse(const Failure& error) {
    boxes_.error(window_, failureText(messages_, error));
}

ChangedFileChoice GridQuestionBoxes::changedElsewhere(const Question& question) {
    return askAboutChangedFile(boxes_, window_, messages_, failureLines(messages_, question));
}

} // namespace velloran
