#include "app/gui/TFVelloranFirmWare.h"

#include "app/Projects.h"
#include "app/SettingsFile.h"
#include "app/gui/TFNew_Project.h"
#include "app/gui/TFOpenConf.h"
#include "common/ProgramState.h"
#include "common/gui/MessageBoxes.h"
#include "common/gui/WindowLook.h"
#include "text/LanguageFile.h"
#include "text/Messages.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace velloran {
namespace {

// The maker's web server; the paths are those the converter's documentation links to.
constexpr const char* kMakerHost = "www.example.com";
constexpr const char* MainWindowTitle = "Zembra - Configurator QL8140 Modbus Slave / LoRaWAN Gateway ";

struct LabelSpec {
    QLabel* TFVelloranFirmWare::*member;
    const char* name;
    int x, y;
    bool bold;
};

struct ButtonSpec {
    QPushButton* TFVelloranFirmWare::*member;
    const char* name;
    int x, y;
    int captionEntry, hintEntry;
};

struct PictureButtonSpec {
    QToolButton* TFVelloranFirmWare::*member;
    const char* name;
    int x;
    QStyle::StandardPixmap picture;
    int hintEntry;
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
// 16 pixels above its label.
#define VELLORAN_LABEL(field, x, y, bold)                                                                    \
    { &TFVelloranFirmWare::field, #field, x, y, bold }
#define VELLORAN_BUTTON(field, x, y, caption, hint)                                                          \
    { &TFVelloranFirmWare::field, #field, x, y, caption, hint }

TFVelloranFirmWare::TFVelloranFirmWare(ProgramState& state, Messages& messages, MessageBoxes& boxes,
                                       const std::filesystem::path& programDir, QWidget* parent)
    : QWidget(parent), state_(state), messages_(messages), boxes_(boxes),
      openUrl_([](const QUrl& url) { QDesktopServices::openUrl(url); }) {
    setObjectName("TFVelloranFirmWare");
    layOut();
    startUp(programDir);
}

void TFVelloranFirmWare::layOut() {
    static const LabelSpec labels[] = {
        VELLORAN_LABEL(L_SW_Code, 16, 8, false),       VELLORAN_LABEL(L_SW_Desc, 16, 42, true),
        VELLORAN_LABEL(L_Begin, 16, 84, true),         VELLORAN_LABEL(L_Name_Conf, 87, 75, false),
        VELLORAN_LABEL(L_Name_Conf_L2, 87, 88, false), VELLORAN_LABEL(LL_Update, 208, 19, false),
        VELLORAN_LABEL(L_Step_1, 16, 128, true),       VELLORAN_LABEL(L_Step_2, 16, 172, true),
        VELLORAN_LABEL(L_Step_3, 16, 216, true),       VELLORAN_LABEL(L_Step_4, 16, 260, true),
        VELLORAN_LABEL(L_Zembra, 565, 260, true),
    };
    static const ButtonSpec buttons[] = {
        VELLORAN_BUTTON(Btn_New, 80, 112, 15, 22),       VELLORAN_BUTTON(Btn_Open, 258, 112, 16, 23),
        VELLORAN_BUTTON(Btn_Prm_Gen, 80, 156, 20, 24),   VELLORAN_BUTTON(Btn_LoRaWAN_Access, 80, 200, 21, 25),
        VELLORAN_BUTTON(Btn_CreateBin, 80, 244, 17, 26),
    };
    static const PictureButtonSpec pictures[] = {
        {&TFVelloranFirmWare::Btn_Info, "Btn_Info", 516, QStyle::SP_MessageBoxInformation, 12},
        {&TFVelloranFirmWare::Btn_Opz, "Btn_Opz", 574, QStyle::SP_FileDialogDetailedView, 13},
        {&TFVelloranFirmWare::Btn_Close, "Btn_Close", 632, QStyle::SP_DialogCloseButton, 14},
    };

    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    paintBackground(this);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, look::labelGrey());
    setPalette(colours);
    // the client height is the top of the last step's button plus 152
    setFixedSize(694, 244 + 152);

    outline(this, {80, 70, 348, 36}, "border: 1px solid silver; background: transparent;");
    outline(this, {10, 244 + 51, 674, 1}, "background: silver;");
    for (const auto& spec : labels) {
        auto* label = new QLabel(this);
        label->setObjectName(spec.name);
        label->move(spec.x, spec.y);
        if (spec.bold)
            label->setFont(boldFont(font()));
        this->*spec.member = label;
    }
    QFont codeFont = font();
    codeFont.setPointSize(24);
    L_SW_Code->setFont(codeFont);
    LL_Update->setGeometry(208, 19, 294, 17);
    LL_Update->hide();
    L_Zembra->setCursor(Qt::PointingHandCursor);
    L_Zembra->setText(QString("<a href=\"%1\" style=\"color: grey; text-decoration: none;\">%2</a>")
                          .arg(homePage().toString(), kMakerHost));
    connect(L_Zembra, &QLabel::linkActivated, this, [this] { openUrl_(homePage()); });

    for (const auto& spec : buttons) {
        auto* button = new QPushButton(this);
        button->setObjectName(spec.name);
        button->setGeometry(spec.x, spec.y, 170, 36);
        button->setStyleSheet("text-align: left; padding-left: 10px;");
        connect(button, &QPushButton::clicked, this, [this, button] { Btn_Click(button); });
        this->*spec.member = button;
    }
    for (const auto& spec : pictures) {
        auto* button = new QToolButton(this);
        button->setObjectName(spec.name);
        button->setGeometry(spec.x, 8, 50, 50);
        button->setIcon(style()->standardIcon(spec.picture));
        button->setIconSize({32, 32});
        button->setAutoRaise(true);
        connect(button, &QToolButton::clicked, this, [this, button] { Btn_Click(button); });
        this->*spec.member = button;
    }
}

#undef VELLORAN_LABEL
#undef VELLORAN_BUTTON

void TFVelloranFirmWare::startUp(const std::filesystem::path& programDir) {
    Init_Workspace(state_, programDir);
    state_.settings.Project_Name.clear();
    state_.run.Update_Read_Back = true;
    Read_Settings(state_.settings, state_.run.Program_Dir);
    setWindowTitle(MainWindowTitle);
    L_SW_Code->setText(QString::fromStdString(state_.run.SW_Code));
    L_SW_Desc->setText(QString::fromStdString(state_.run.SW_Desc));
    Load_Language(messages_, state_.run.Language_Dir, state_.settings.Current_Language);
    Reopen_Last_Project(state_);
    Set_Lang();
    Set_Files(state_);
}

QUrl TFVelloranFirmWare::homePage() {
    return QUrl(QString("https://%1/HOME/default.asp?frompg=QL8140").arg(kMakerHost));
}

void TFVelloranFirmWare::Set_Lang() {
    auto text = [this](int n) { return QString::fromStdString(messages_[n]); };
    L_Begin->setText(text(0));
    const std::pair<QLabel*, int> steps[] = {{L_Step_1, 1}, {L_Step_2, 2}, {L_Step_3, 3}, {L_Step_4, 4}};
    for (const auto& [label, entry] : steps)
        label->setText(text(entry));
    const std::pair<QAbstractButton*, std::pair<int, int>> captions[] = {
        {Btn_New, {15, 22}},       {Btn_Open, {16, 23}},
        {Btn_Prm_Gen, {20, 24}},   {Btn_LoRaWAN_Access, {21, 25}},
        {Btn_CreateBin, {17, 26}},
    };
    for (const auto& [button, entries] : captions) {
        button->setText(text(entries.first));
        button->setToolTip(text(entries.second));
    }
    Btn_Info->setToolTip(text(12));
    Btn_Opz->setToolTip(text(13));
    Btn_Close->setToolTip(text(14));
    showConfigurationLabels();
    for (auto* label : findChildren<QLabel*>())
        label->adjustSize();
}

void TFVelloranFirmWare::showConfigurationLabels() {
    auto text = [this](int n) { return QString::fromStdString(messages_[n]); };
    const bool open = state_.projectOpen();
    L_Name_Conf->setText(open ? text(11) : text(9));
    L_Name_Conf_L2->setText(open ? QString::fromStdString(state_.settings.Project_Name) : text(10));
    L_Name_Conf->adjustSize();
    L_Name_Conf_L2->adjustSize();
}

void TFVelloranFirmWare::Btn_Click(QAbstractButton* button) {
    if (button == Btn_New)
        return Create_New_Project();
    if (button == Btn_Open)
        return Open_Project();
    if (button == Btn_Close) {
        close();
        return;
    }
    if (button == Btn_Info || button == Btn_Opz)
        return;
    if (!state_.projectOpen()) {
        boxes_.error(this, QString::fromStdString(messages_[18]));
        return;
    }
    if (button == Btn_Prm_Gen && windows_.parGen)
        windows_.parGen->exec();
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

void TFVelloranFirmWare::closeEvent(QCloseEvent* event) {
    if (const auto saved = Save_Setting(state_.settings, state_.run.Program_Dir); !saved)
        boxes_.error(this, QString::fromStdString(messages_.format(saved.error())));
    event->accept();
}

} // namespace velloran
