#include "common/gui/WindowLook.h"

#include <QApplication>
#include <QFontDatabase>
#include <QWidget>

namespace velloran {

namespace look {
QColor windowBackground() {
    return QColor(248, 247, 237);
}
QColor labelGrey() {
    return QColor(128, 128, 128);
}
QFont baseFont() {
    QFont font(QStringLiteral("Verdana"));
    font.setPointSize(8);
    font.setStyleHint(QFont::SansSerif);
    if (!QFontDatabase::families().contains(QStringLiteral("Verdana")))
        font.setFamily(QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
    return font;
}
} // namespace look

void paintBackground(QWidget* window) {
    window->setFont(look::baseFont());
    window->setAutoFillBackground(true);
    QPalette colours = window->palette();
    colours.setColor(QPalette::Window, look::windowBackground());
    window->setPalette(colours);
}

void paintEveryWindow() {
    QPalette colours = QApplication::palette();
    colours.setColor(QPalette::Window, look::windowBackground());
    QApplication::setPalette(colours);
}

} // namespace velloran
