#pragma once

#include "common/gui/FormTexts.h"

#include <QDialog>

#include <filesystem>
#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

namespace velloran {

class Messages;
class TitlePanel;

// The open configuration dialog: lists the folders under PROJECTS and hands back the chosen name.
class TFOpenConf : public QDialog {
    Q_OBJECT
public:
    // Lists the folders of `projectsDir` and preselects `projectDir`, the open configuration (empty:
    // none), at every showing; both must outlive the window.
    TFOpenConf(const std::filesystem::path& projectsDir, const std::filesystem::path& projectDir,
               const Messages& messages, QWidget* parent = nullptr);

    void Set_Lang();
    // The chosen configuration name; empty when the list is empty.
    const std::string& Name_Conf() const { return nameConf_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fillList();

    const std::filesystem::path& projectsDir_;
    const std::filesystem::path& projectDir_;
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
