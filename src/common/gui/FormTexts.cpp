#include "common/gui/FormTexts.h"

#include "text/Messages.h"

#include <QWidget>

namespace velloran {

QString messageText(const Messages& messages, int number) {
    return QString::fromStdString(messages[number]);
}

void FormTexts::apply(const Messages& messages) const {
    for (const auto& entry : captions_)
        entry.widget->setProperty("text", entry.prefix + messageText(messages, entry.message));
    for (const auto& entry : hints_)
        entry.widget->setToolTip(messageText(messages, entry.message));
}

} // namespace velloran
