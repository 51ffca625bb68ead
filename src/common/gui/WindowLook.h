#pragma once

#include <QColor>
#include <QFont>

class QWidget;

namespace velloran {

// Colours and fonts shared by the windows.
namespace look {
QColor windowBackground(); // RGB 248, 247, 237
QColor labelGrey();
QFont baseFont(); // Verdana 8 pt, or the system's sans-serif where Verdana is missing
} // namespace look

// Gives a window the one background all windows share, and its base font.
void paintBackground(QWidget* window);
// The same background for every window the program shows, the toolkit's message boxes and file
// dialogs among them.
void paintEveryWindow();

} // namespace velloran
