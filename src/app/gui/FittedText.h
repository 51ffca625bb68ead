#pragma once

#include <QString>

class QAbstractButton;
class QLabel;
class QUrl;

namespace velloran {

// Texts in a fixed pixel layout: a translation longer than the room it has is cut with an ellipsis
// and shown whole in the tool tip, never clipped silently.

// Shows `text` in the label, at most `width` pixels wide.
void showFitted(QLabel* label, const QString& text, int width);

// Shows `text` in the label as a link to `target`, at most `width` pixels wide.
void showFittedLink(QLabel* label, const QString& text, const QUrl& target, int width);

// Shows `caption` on the button, inside `padding` pixels on either side; the tool tip is the hint,
// preceded by the whole caption when it had to be cut.
void showFitted(QAbstractButton* button, const QString& caption, const QString& hint, int padding);

} // namespace velloran
