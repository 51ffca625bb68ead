#pragma once

#include "common/gui/FormTexts.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace velloran {

class MessageBoxes;
class Messages;
class TitlePanel;
struct ProgramState;

// The new configuration dialog: a name, and a folder of that name under PROJECTS with its bin.
class TFNew_Project : public QDialog {
    Q_OBJECT
public:
    TFNew_Project(ProgramState& state, const Messages& messages, MessageBoxes& boxes,
                  QWidget* parent = nullptr);

    void Set_Lang();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Btn_OKClick();

    ProgramState& state_;
    const Messages& messages_;
    MessageBoxes& boxes_;
    FormTexts texts_;
    TitlePanel* title_;
    QLabel* Label1;
    QLineEdit* E_New_Proj;
    QPushButton* Btn_OK;
    QPushButton* Btn_Cancel;
};

} // namespace velloran
