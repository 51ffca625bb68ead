#pragma once

#include <QWidget>

class QLabel;

namespace velloran {

// The title area at the top of every window but the About box: the software code in large grey
// letters (`L_SW_Code`) and the window's description under it (`L_SW_Desc`).
class TitlePanel : public QWidget {
    Q_OBJECT
public:
    explicit TitlePanel(const QString& swCode, QWidget* parent = nullptr);

    void setDescription(const QString& text);

private:
    QLabel* code_;
    QLabel* description_;
};

// Colours and fonts shared by the windows.
namespace look {
QColor windowBackground(); // RGB 248, 247, 237
QColor labelGrey();
QFont baseFont(); // Verdana 8 pt, or the system's sans-serif where Verdana is missing
} // namespace look

} // namespace velloran
