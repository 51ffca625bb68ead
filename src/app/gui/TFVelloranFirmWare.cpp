#include "app/gui/TFVelloranFirmWare.h"

#include "app/MakerWeb.h"
#include "app/ProgramState.h"
#include "app/Projects.h"
#include "app/SettingsFile.h"
#include "app/gui/FittedText.h"
#include "app/gui/PictureButton.h"
#include "app/gui/TFAbout.h"
#include "app/gui/TFNew_Project.h"
#include "app/gui/TFOpenConf.h"
#include "app/gui/TFSoftOptions.h"
#include "app/gui/VersionCheck.h"
#include "common/Defaults.h"
#include "common/Version.h"
#include "common/Workspace.h"
#include "common/gui/FormTexts.h"
#include "common/gui/MessageBoxes.h"
#include "common/gui/WindowLook.h"
#include "common/gui/WindowTexts.h"
#include "compiler/Banks.h"
#include "text/LanguageFile.h"
#include "text/LanguageList.h"
#include "text/MessageCatalogue.h"
#include "text/Messages.h"
#include "update/gui/TFBoot.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

namespace velloran {
namespace {

constexpr const char* MainWindowTitle = "Zembra - Configurator QL8140 Modbus Slave / LoRaWAN Gateway ";

constexpr int NoEntry = -1;
constexpr int CaptionPadding = 10; // pixels between a step button's edge and its caption

// The version check runs a minute after it is switched on, then every two hours.
constexpr int FirstCheckMs = 60'000;
constexpr int LaterCheckMs = 7'200'000;

// Where a label stands and what it shows: its text is a message-table entry (or set elsewhere:
// NoEntry); `width` is the room it has before it would run into its neighbour, 0 for a text that is
// not translated.
struct LabelPlacement {
    QLabel* TFVelloranFirmWare::*member;
    const char* name;
    int x, y;
    bool bold;
    int entry, width;
};

// A step button: where it stands, its caption and its hint.
struct ButtonPlacement {
    QPushButton* TFVelloranFirmWare::*member;
    const char* name;
    int x, y;
    int captionEntry, hintEntry;
    void (TFVelloranFirmWare::*onClick)();
};

// A picture button in the title row: where it stands, its picture and its hint.
struct PictureButtonPlacement {
    QToolButton* TFVelloranFirmWare::*member;
    const char* name;
    int x;
    Picture picture;
    int hintEntry;
    void (TFVelloranFirmWare::*onClick)();
};

QFont boldFont(QFont font) {
    font.setBold(true);
    return font;
}

QFrame* outline(QWidget* parent, const QRect& geometry, const char* style) {
    auto* frame = new QFrame(parent);
    frame->setGeometry(geometry);
    frame->setStyleSheet(style);
    return frame;
}

} // namespace

// Positions are left, top in client pixels. Steps are 44 pixels apart; each step's buttons start
// 16 pixels above its label. A label's width is the room it has: the labels left of the rectangle and
// of the step buttons (x = 80) keep 4 pixels clear of them, the configuration labels stay inside the
// rectangle, the description stays left of the picture buttons.
#define VELLORAN_LABEL(field, x, y, bold, entry, width)                                                      \
    { &TFVelloranFirmWare::field, #field, x, y, bold, entry, width }
#define VELLORAN_BUTTON(field, x, y, caption, hint, onClick)                                                 \
    { &TFVelloranFirmWare::field, #field, x, y, caption, hint, &TFVelloranFirmWare::onClick }

struct TFVelloranFirmWare::Layout {
    static constexpr LabelPlacement labels[] = {
        VELLORAN_LABEL(L_SW_Code, 16, 8, false, NoEntry, 0),
        VELLORAN_LABEL(L_SW_Desc, 16, 42, true, NoEntry, 496),
        VELLORAN_LABEL(L_Begin, 16, 84, true, msg::MainBegin, 60),
        VELLORAN_LABEL(L_Name_Conf, 87, 75, false, NoEntry, 338),
        VELLORAN_LABEL(L_Name_Conf_L2, 87, 88, false, NoEntry, 338),
        VELLORAN_LABEL(LL_Update, 208, 19, false, NoEntry, 294),
        VELLORAN_LABEL(L_Step_1, 16, 128, true, msg::MainStep1, 60),
        VELLORAN_LABEL(L_Step_2, 16, 172, true, msg::MainStep2, 60),
        VELLORAN_LABEL(L_Step_3, 16, 216, true, msg::MainStep3, 60),
        VELLORAN_LABEL(L_Step_4, 16, 260, true, msg::MainStep4, 60),
        VELLORAN_LABEL(L_Zembra, 565, 260, true, NoEntry, 0),
    };
    static constexpr ButtonPlacement buttons[] = {
        VELLORAN_BUTTON(Btn_New, 80, 112, msg::MainNewConfiguration, msg::MainNewConfigurationHint,
                        Create_New_Project),
        VELLORAN_BUTTON(Btn_Open, 258, 112, msg::MainOpenConfiguration, msg::MainOpenConfigurationHint,
                        Open_Project),
        VELLORAN_BUTTON(Btn_Prm_Gen, 80, 156, msg::MainSetCommunication, msg::MainSetCommunicationHint,
                        showParameters),
        VELLORAN_BUTTON(Btn_LoRaWAN_Access, 80, 200, msg::MainLoRaWANAccess, msg::MainLoRaWANAccessHint,
                        showGatewayRules),
        VELLORAN_BUTTON(Btn_CreateBin, 80, 244, msg::MainUpdateDevice, msg::MainUpdateDeviceHint,
                        updateOpenProject),
    };
    static constexpr PictureButtonPlacement pictures[] = {
        {&TFVelloranFirmWare::Btn_Info, "Btn_Info", 516, Picture::Information, msg::MainInformation,
         &TFVelloranFirmWare::showAbout},
        {&TFVelloranFirmWare::Btn_Opz, "Btn_Opz", 574, Picture::Options, msg::MainOptions,
         &TFVelloranFirmWare::Btn_OpzClick},
        {&TFVelloranFirmWare::Btn_Close, "Btn_Close", 632, Picture::Close, msg::MainCloseConfigurator,
         &TFVelloranFirmWare::closeWindow},
    };

    static int widthOf(QLabel* TFVelloranFirmWare::*label) {
        for (const auto& placement : labels)
            if (placement.member == label)
                return placement.width;
        return 0;
    }
};

#undef VELLORAN_LABEL
#undef VELLORAN_BUTTON

TFVelloranFirmWare::TFVelloranFirmWare(ProgramState& state, Messages& messages, MessageBoxes& boxes,
                                       const std::filesystem::path& programDir, QWidget* parent)
    : QWidget(parent), state_(state), messages_(messages), boxes_(boxes),
      openUrl_([](const QUrl& url) { QDesktopServices::openUrl(url); }),
      versionServer_(VersionCheck::makerServer()), versionCheck_(new VersionCheck(this)),
      Timer_Update(new QTimer(this)) {
    setObjectName("TFVelloranFirmWare");
    Timer_Update->setObjectName("Timer_Update");
    Timer_Update->setInterval(FirstCheckMs);
    connect(Timer_Update, &QTimer::timeout, this, &TFVelloranFirmWare::Timer_UpdateTimer);
    const auto checked = [this](bool newer) {
        LL_Update->setVisible(newer);
        Timer_Update->setInterval(LaterCheckMs);
        switchUpdateTimer();
    };
    connect(versionCheck_, &VersionCheck::finished, this, checked);
    // the link tells of a newer version only: a check without an answer shows nothing
    connect(versionCheck_, &VersionCheck::unanswered, this, [checked] { checked(false); });
    layOut();
    startUp(programDir);
    WindowTexts::add(this, [this] { Set_Lang(); });
}

void TFVelloranFirmWare::layOut() {
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    paintBackground(this);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, look::labelGrey());
    setPalette(colours);
    // the rule under the last step closes the window, with the margin the title has above it
    constexpr int RuleTop = 244 + 51;
    setFixedSize(694, RuleTop + 1 + 16);

    outline(this, {80, 70, 348, 36}, "border: 1px solid silver; background: transparent;");
    outline(this, {10, RuleTop, 674, 1}, "background: silver;");
    for (const auto& placement : Layout::labels) {
        auto* label = new QLabel(this);
        label->setObjectName(placement.name);
        label->move(placement.x, placement.y);
        if (placement.bold)
            label->setFont(boldFont(font()));
        this->*placement.member = label;
    }
    QFont codeFont = font();
    codeFont.setPointSize(24);
    L_SW_Code->setFont(codeFont);
    LL_Update->hide();
    connect(LL_Update, &QLabel::linkActivated, this, [this](const QString& link) { openUrl_(QUrl(link)); });
    L_Zembra->setCursor(Qt::PointingHandCursor);
    L_Zembra->setText(QString("<a href=\"%1\" style=\"color: grey; text-decoration: none;\">%2</a>")
                          .arg(homePage().toString(), MakerHost));
    connect(L_Zembra, &QLabel::linkActivated, this, [this] { openUrl_(homePage()); });

    for (const auto& placement : Layout::buttons) {
        auto* button = new QPushButton(this);
        button->setObjectName(placement.name);
        button->setGeometry(placement.x, placement.y, 170, 36);
        button->setStyleSheet("text-align: left; padding-left: 10px;");
        connect(button, &QPushButton::clicked, this, placement.onClick);
        this->*placement.member = button;
    }
    for (const auto& placement : Layout::pictures) {
        auto* button = makePictureButton(placement.picture, this);
        button->setObjectName(placement.name);
        button->setGeometry(placement.x, 8, 50, 50);
        connect(button, &QToolButton::clicked, this, placement.onClick);
        this->*placement.member = button;
    }
    L_Zembra->adjustSize();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    move(screen.center() - rect().center());
}

void TFVelloranFirmWare::startUp(const std::filesystem::path& programDir) {
    const auto userDataDir =
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdU16String();
    Init_Workspace(state_, chooseWorkspaceDir(programDir, userDataDir), shippedContentDir(programDir));
    // an installation's languages reach the workspace, new ones too; a file there is never replaced,
    // and one that cannot be copied is simply not offered
    (void)copyMissingLanguageFiles(shippedContentDir(programDir) / "LANGUAGE", state_.run.Language_Dir);
    state_.settings.Project_Name.clear();
    state_.run.Update_Read_Back = true;
    Read_Settings(state_.settings, state_.run.Program_Dir);
    switchUpdateTimer();
    setWindowTitle(MainWindowTitle);
    L_SW_Code->setText(SoftwareCode);
    L_SW_Code->adjustSize();
    showFitted(L_SW_Desc, QString::fromStdString(state_.run.SW_Desc),
               Layout::widthOf(&TFVelloranFirmWare::L_SW_Desc));
    Load_Language(messages_, state_.run.Language_Dir, state_.settings.Current_Language);
    Reopen_Last_Project(state_);
    Set_Lang();
    Set_Files(state_);
}

QUrl TFVelloranFirmWare::homePage() {
    return VersionCheck::makerPage(HomePagePath);
}

void TFVelloranFirmWare::Change_Language() {
    WindowTexts::applyAll();
}

void TFVelloranFirmWare::Set_Lang() {
    for (const auto& placement : Layout::labels)
        if (placement.entry != NoEntry)
            showFitted(this->*placement.member, messageText(messages_, placement.entry), placement.width);
    for (const auto& placement : Layout::buttons)
        showFitted(this->*placement.member, messageText(messages_, placement.captionEntry),
                   messageText(messages_, placement.hintEntry), CaptionPadding);
    for (const auto& placement : Layout::pictures)
        (this->*placement.member)->setToolTip(messageText(messages_, placement.hintEntry));
    showFittedLink(LL_Update, messageText(messages_, msg::MainNewVersionLink),
                   VersionCheck::makerPage(DownloadPagePath),
                   Layout::widthOf(&TFVelloranFirmWare::LL_Update));
    showConfigurationLabels();
}

void TFVelloranFirmWare::showConfigurationLabels() {
    const bool open = state_.projectOpen();
    showFitted(L_Name_Conf,
               messageText(messages_, open ? msg::MainOpenedConfiguration : msg::MainNoConfigurationOpened),
               Layout::widthOf(&TFVelloranFirmWare::L_Name_Conf));
    showFitted(L_Name_Conf_L2,
               open ? QString::fromStdString(state_.settings.Project_Name)
                    : messageText(messages_, msg::MainUseStep1),
               Layout::widthOf(&TFVelloranFirmWare::L_Name_Conf_L2));
}

// The steps after the first work on an open configuration.
bool TFVelloranFirmWare::projectOpenOrSay() {
    if (!state_.projectOpen())
        boxes_.error(this, QString::fromStdString(messages_[msg::MainProjectNotValid]));
    return state_.projectOpen();
}

void TFVelloranFirmWare::showParameters() {
    if (projectOpenOrSay() && windows_.parGen)
        windows_.parGen->exec();
}

void TFVelloranFirmWare::showGatewayRules() {
    if (projectOpenOrSay() && windows_.gateway)
        windows_.gateway->exec();
}

void TFVelloranFirmWare::updateOpenProject() {
    if (projectOpenOrSay())
        Update_Device();
}

void TFVelloranFirmWare::showAbout() {
    if (windows_.about)
        windows_.about->exec();
}

void TFVelloranFirmWare::closeWindow() {
    close();
}

void TFVelloranFirmWare::Create_New_Project() {
    if (windows_.newProject && windows_.newProject->exec() == QDialog::Accepted)
        showConfigurationLabels();
}

void TFVelloranFirmWare::Open_Project() {
    if (!windows_.openConf || windows_.openConf->exec() != QDialog::Accepted)
        return;
    velloran::Open_Project(state_, windows_.openConf->Name_Conf());
    showConfigurationLabels();
}

// Confirmed options are saved at once, changed or not.
void TFVelloranFirmWare::Btn_OpzClick() {
    if (!windows_.softOptions || windows_.softOptions->exec() != QDialog::Accepted)
        return;
    if (const auto saved = Save_Setting(state_.settings, state_.run.Program_Dir); !saved)
        boxes_.error(this, QString::fromStdString(messages_.format(saved.error())));
    switchUpdateTimer();
}

// On while internet use and the check are both allowed. Switching on keeps a countdown that runs and
// waits for a check that runs; switching off drops both.
void TFVelloranFirmWare::switchUpdateTimer() {
    if (!state_.settings.Enable_Internet || !state_.settings.Enable_Update) {
        Timer_Update->stop();
        versionCheck_->cancel();
        return;
    }
    if (!Timer_Update->isActive() && !versionCheck_->running())
        Timer_Update->start();
}

// The answer shows or hides LL_Update and switches the timer on again, two hours on.
void TFVelloranFirmWare::Timer_UpdateTimer() {
    Timer_Update->stop();
    versionCheck_->start(VersionCheck::queryUrl(versionServer_, SoftwareCode), ProgramVersion);
}

// The updater sends the images as they are on disk: a compilation or a write that failed leaves the
// update window shut, so that stale images are never sent.
void TFVelloranFirmWare::Update_Device() {
    const auto refuse = [this](const Failure& failure) {
        boxes_.error(this, QString::fromStdString(messages_.format(failure)));
    };
    const auto banks = compiler::Compile_Banks(state_.run.Project_Dir);
    if (!banks)
        return refuse(banks.error());
    if (const auto saved = compiler::Save_Banks(state_.run.Project_Dir, banks.value()); !saved)
        return refuse(saved.error());
    if (!windows_.boot)
        return;
    windows_.boot->Form_Type = 1;
    windows_.boot->exec();
}

void TFVelloranFirmWare::closeEvent(QCloseEvent* event) {
    if (const auto saved = Save_Setting(state_.settings, state_.run.Program_Dir); !saved)
        boxes_.error(this, QString::fromStdString(messages_.format(saved.error())));
    event->accept();
}

} // namespace velloran
