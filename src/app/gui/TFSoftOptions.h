#pragma once

#include "common/gui/FormTexts.h"

#include <QDialog>
#include <QUrl>

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace velloran {

class MessageBoxes;
class Messages;
class TitlePanel;
class VersionCheck;
struct Settings;

// The options dialog: the language (a chosen language is in force at once), internet use with the
// version check, the table options and the updater's path. OK commits them to the settings; Cancel commits
// nothing.
class TFSoftOptions : public QDialog {
    Q_OBJECT
public:
    // OK writes the choices into `settings`; the languages offered are those of `languageDir`. Both
    // must outlive the window.
    TFSoftOptions(Settings& settings, const std::filesystem::path& languageDir, Messages& messages,
                  MessageBoxes& boxes, QWidget* parent = nullptr);

    void Set_Lang();

    // Tests stand in for the browser and for the maker's web server here.
    void setUrlOpener(std::function<void(const QUrl&)> opener) { openUrl_ = std::move(opener); }
    void setVersionServer(const QUrl& server) { versionServer_ = server; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct Slot {
        QLabel* picture; // I_L1 ... I_L6
        QLabel* name;    // L_L1 ... L_L6
    };
    // What LL_Check_Update tells, so that a change of language can tell it again.
    enum class UpdateAnswer { None, Asking, Newer, NotNewer, Unanswered };

    void layOutLanguageTab();
    void layOutConnectionTab();
    void layOutSettingsTab();
    void Create_Lang_List();
    void Update_Lang_Page(int Num_Page);
    void showPageLabels();
    void Btn_PageClick(QPushButton* button);
    void LangClick(int slot);
    void Update_CheckBox();
    void Btn_Check_UpdateClick();
    void showUpdateAnswer();
    void Btn_OKClick();
    int pageCount() const;

    Settings& settings_;
    const std::filesystem::path& languageDir_;
    Messages& messages_;
    MessageBoxes& boxes_;
    FormTexts texts_;
    std::function<void(const QUrl&)> openUrl_;
    QUrl versionServer_;
    VersionCheck* versionCheck_;
    UpdateAnswer answer_ = UpdateAnswer::None;

    std::vector<std::string> SL_Languages; // file names, with ".lng"
    int Show_Page = 1;
    std::string Language_In_Use;

    TitlePanel* title_;
    QTabWidget* PC_Options;
    QWidget* TS_Language;
    QWidget* TS_Con_Options;
    QWidget* TS_Soft_Settings;
    QLabel* L_Sel_Lang;
    QLabel* L_Page_Lang;
    QPushButton* Btn_Prev;
    QPushButton* Btn_Next;
    std::array<Slot, 6> slots_;
    QCheckBox* CB_En_Con;
    QCheckBox* CB_Update;
    QPushButton* Btn_Check_Update;
    QLabel* LL_Check_Update;
    QCheckBox* CB_Soft_Set_Jump_Table;
    QCheckBox* CB_DoubleClick_Auto_Size;
    QLabel* L_Updater_Path;
    QLineEdit* E_Updater_Path; // empty: the updater is looked for (findUpdater)
    QPushButton* Btn_OK;
    QPushButton* Btn_Cancel;
};

} // namespace velloran
