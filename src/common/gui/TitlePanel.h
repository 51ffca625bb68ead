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

} // namespace velloran
