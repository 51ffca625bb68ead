#pragma once

#include <QObject>

namespace velloran {

// Typing filter of the EUI, address and key boxes: hexadecimal digits pass, lower-case letters
// are entered upper case, control keys and the blank pass, every other character is dropped.
// Pasted text is not filtered; it is checked with the rest when the window is confirmed.
class HexKeyFilter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace velloran
