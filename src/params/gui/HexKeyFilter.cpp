#include "params/gui/HexKeyFilter.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace velloran {
namespace {

bool isHexDigit(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

} // namespace

bool HexKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (!edit || event->type() != QEvent::KeyPress)
        return false;
    const QString typed = static_cast<QKeyEvent*>(event)->text();
    if (typed.size() != 1 || typed[0].unicode() <= 32)
        return false;
    const QChar c = typed[0];
    if (!isHexDigit(c))
        return true;
    if (!c.isLower())
        return false;
    edit->insert(typed.toUpper());
    return true;
}

} // namespace velloran
