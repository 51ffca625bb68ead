#pragma once

#include <QUrl>
#include <QWidget>

#include <filesystem>
#include <functional>

class QLabel;
class QPushButton;
class QTimer;
class QToolButton;

namespace velloran {

class MessageBoxes;
class Messages;
class TFAbout;
class TFBoot;
class TFNew_Project;
class TFOpenConf;
class TFSoftOptions;
class VersionCheck;
struct ProgramState;

// The main window: the open configuration and the four numbered steps of the work.
class TFVelloranFirmWare : public QWidget {
    Q_OBJECT
public:
    // The windows the steps show modally; created after the main window, which fills the state and
    // the message table they take their texts from.
    struct Windows {
        TFNew_Project* newProject = nullptr;
        TFOpenConf* openConf = nullptr;
        QDialog* parGen = nullptr;
        QDialog* gateway = nullptr;
        TFAbout* about = nullptr;
        TFSoftOptions* softOptions = nullptr;
        TFBoot* boot = nullptr;
    };

    // Runs the start-up: the workspace (beside `programDir` in a portable copy, else in the user's data
    // folder), settings, language, last configuration.
    TFVelloranFirmWare(ProgramState& state, Messages& messages, MessageBoxes& boxes,
                       const std::filesystem::path& programDir, QWidget* parent = nullptr);

    void attachWindows(const Windows& windows) { windows_ = windows; }
    // Tests stand in for the browser here.
    void setUrlOpener(std::function<void(const QUrl&)> opener) { openUrl_ = std::move(opener); }
    // Tests point the version check at a server of their own.
    void setVersionServer(const QUrl& server) { versionServer_ = server; }

    void Set_Lang();
    // After the message table was filled again: every window that exists applies its texts.
    static void Change_Language();

    static QUrl homePage();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    struct Layout; // where each control stands and which entries it shows

    void startUp(const std::filesystem::path& programDir);
    void layOut();
    void showConfigurationLabels();
    bool projectOpenOrSay();
    void Create_New_Project();
    void Open_Project();
    void showParameters();
    void showGatewayRules();
    void updateOpenProject();
    void showAbout();
    void Btn_OpzClick();
    void closeWindow();
    void switchUpdateTimer();
    void Timer_UpdateTimer();
    void Update_Device();

    ProgramState& state_;
    Messages& messages_;
    MessageBoxes& boxes_;
    Windows windows_;
    std::function<void(const QUrl&)> openUrl_;
    QUrl versionServer_;
    VersionCheck* versionCheck_;
    QTimer* Timer_Update;

    QLabel* L_SW_Code;
    QLabel* L_SW_Desc;
    QLabel* L_Begin;
    QLabel* L_Name_Conf;
    QLabel* L_Name_Conf_L2;
    QLabel* LL_Update;
    QLabel* L_Step_1;
    QLabel* L_Step_2;
    QLabel* L_Step_3;
    QLabel* L_Step_4;
    QLabel* L_Zembra;
    QToolButton* Btn_Info;
    QToolButton* Btn_Opz;
    QToolButton* Btn_Close;
    QPushButton* Btn_New;
    QPushButton* Btn_Open;
    QPushButton* Btn_Prm_Gen;
    QPushButton* Btn_LoRaWAN_Access;
    QPushButton* Btn_CreateBin;
};

} // namespace velloran
