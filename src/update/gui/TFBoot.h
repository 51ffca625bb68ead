#pragma once

#include "common/gui/FormTexts.h"
#include "update/SendPing.h"
#include "update/UpdateJob.h"

#include <QDialog>

#include <array>
#include <filesystem>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QThread;

namespace velloran {

class MessageBoxes;
class Messages;
class ProgramStarter;
struct ProgramEnd;
class TitlePanel;

// The update window: the converter's address, what to update and whether to read it back. The
// update button looks for the converter on a thread of its own, so the window keeps answering;
// when the converter answers, the window remembers the address and the choices, writes the update
// job and starts the updater.
class TFBoot : public QDialog {
    Q_OBJECT
public:
    // What the window reads of the program's state at every showing, and the choices it keeps for the
    // next one when an update starts; they must outlive the window.
    struct ProgramValues {
        std::string& address;                   // the converter's address, saved with the settings
        int& option;                            // the operation last chosen
        bool& readBack;                         // its read-back option
        const std::string& updaterSetting;      // the updater chosen in the options (UTF-8), or empty
        const std::filesystem::path& workspace; // receives the job; the updater is looked for there
        const std::filesystem::path& masterDir;
        const std::filesystem::path& projectDir;
    };

    // `echo` and `pacer` serve the looking-for thread; they must outlive the window.
    TFBoot(const ProgramValues& values, const Messages& messages, MessageBoxes& boxes,
           update::EchoClient& echo, update::PingPacer& pacer, ProgramStarter& starter,
           QWidget* parent = nullptr);
    ~TFBoot() override;

    void Set_Lang();

    int Form_Type = 1; // 1: update over Ethernet (UDP), the only kind this program shows
    int ping_res = update::NoReplyYet;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    QWidget* buildAddressPanel();
    QWidget* buildOptionsPanel();
    QWidget* buildButtonPanel();
    void FormShow();
    bool KeyPress(QObject* box);
    void Btn_UpdateClick();
    void Send_Ping(const update::UpdateJob& job);
    void PingReply(const update::UpdateJob& job, int showing);
    void startUpdate(const update::UpdateJob& job);
    void reportRun(const ProgramEnd& end);
    void showStatus(const QString& text);
    void showFailure(const Failure& failure);
    update::UpdateJob jobFromWindow() const;

    ProgramValues values_;
    const Messages& messages_;
    MessageBoxes& boxes_;
    update::EchoClient& echo_;
    update::PingPacer& pacer_;
    ProgramStarter& starter_;
    FormTexts texts_;

    TitlePanel* P_Title = nullptr;
    QLabel* L_IP_Address = nullptr;
    std::array<QLineEdit*, 4> E_IP{}; // E_IP1 .. E_IP4
    QLabel* L_Update_Option = nullptr;
    QComboBox* CB_Update_Options = nullptr;
    QCheckBox* CB_Update_Option_Read_Back = nullptr;
    QLabel* L_Status = nullptr;
    QPushButton* Btn_Cancel = nullptr;
    QPushButton* Btn_Update = nullptr;

    QThread* looking_ = nullptr;  // while the converter is looked for
    update::PingOutcome outcome_; // written by the looking-for thread, read when it has ended
    int showing_ = 0;             // counts the showings, so that an answer for an earlier one is dropped
};

} // namespace velloran
