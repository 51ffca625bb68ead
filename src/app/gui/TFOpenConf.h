#pragma once

#include "common/gui/FormTexts.h"

#include <QDialog>

#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

namespace velloran {

class Messages;
class TitlePanel;
struct ProgramState;

// The open configuration dialog: lists the folders under PROJECTS and hands back the chosen name.
class TFOpenConf : public QDialog {
    Q_OBJECT
public:
    TFOpenConf(const ProgramState& state, const Messages& messages, QWidget* parent = nullptr);

    void Set_Lang();
    // The chosen configuration name; empty when the list is empty.
    const std::string& Name_Conf() const { return nameConf_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fillList();

    const ProgramState& state_;
    const Messages& messages_;
    FormTexts texts_;
    std::vector<std::string> SL;
    std::string nameConf_;
    TitlePanel* title_;
    QLabel* Label1;
    QListWidget* ListBox1;
    QPushButton* Btn_OK;
    QPushButton* Btn_Cancel;
};

} // namespace velloran
