#include "app/gui/FittedText.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QLabel>
#include <QUrl>

namespace velloran {
namespace {

QString elided(const QWidget* widget, const QString& text, int width) {
    return QFontMetrics(widget->font()).elidedText(text, Qt::ElideRight, width);
}

} // namespace

void showFitted(QLabel* label, const QString& text, int width) {
    const QString shown = elided(label, text, width);
    label->setText(shown);
    label->setToolTip(shown == text ? QString() : text);
    label->adjustSize();
}

void showFittedLink(QLabel* label, const QString& text, const QUrl& target, int width) {
    const QString shown = elided(label, text, width);
    label->setText(
        QString("<a href=\"%1\">%2</a>").arg(target.toString().toHtmlEscaped(), shown.toHtmlEscaped()));
    label->setToolTip(shown == text ? QString() : text);
    label->adjustSize();
}

void showFitted(QAbstractButton* button, const QString& caption, const QString& hint, int padding) {
    const QString shown = elided(button, caption, button->width() - 2 * padding);
    button->setText(shown);
    button->setToolTip(shown == caption ? hint : caption + '\n' + hint);
}

} // namespace velloran
