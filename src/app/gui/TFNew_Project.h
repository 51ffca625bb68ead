#pragma once

#include "app/Projects.h"
#include "common/gui/FormTexts.h"

#include <QDialog>

#include <functional>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace velloran {

class MessageBoxes;
class Messages;
class TitlePanel;

// The new configuration dialog: a name, and a folder of that name under PROJECTS with its bin.
class TFNew_Project : public QDialog {
    Q_OBJECT
public:
    // Creates and opens the configuration of the name typed (see Create_Project).
    using CreateProject = std::function<Result<void>(const std::string& name)>;

    TFNew_Project(CreateProject create, const Messages& messages, MessageBoxes& boxes,
                  QWidget* parent = nullptr);

    void Set_Lang();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Btn_OKClick();

    CreateProject create_;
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
