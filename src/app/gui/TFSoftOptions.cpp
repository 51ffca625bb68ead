#include "app/gui/TFSoftOptions.h"

#include "app/MakerWeb.h"
#include "app/Settings.h"
#include "app/gui/FittedText.h"
#include "app/gui/TFVelloranFirmWare.h"
#include "app/gui/VersionCheck.h"
#include "common/Defaults.h"
#include "common/Version.h"
#include "common/gui/FormRows.h"
#include "common/gui/MessageBoxes.h"
#include "common/gui/TitlePanel.h"
#include "common/gui/WindowLook.h"
#include "common/gui/WindowTexts.h"
#include "text/LanguageFile.h"
#include "text/LanguageList.h"
#include "text/MessageCatalogue.h"
#include "text/Messages.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace velloran {
namespace {

constexpr int LinkWidth = 440; // pixels of LL_Check_Update, the width of its tab
constexpr int NameWidth = 160; // pixels of a slot's name, clear of the next column

// A picture or name of a language slot: a click on either chooses the language.
class SlotLabel : public QLabel {
public:
    SlotLabel(QWidget* parent, std::function<void()> clicked) : QLabel(parent), clicked_(std::move(clicked)) {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            clicked_();
    }

private:
    std::function<void()> clicked_;
};

template <class Widget> Widget* placed(QWidget* parent, const QString& name, int x, int y) {
    auto* widget = new Widget(parent);
    widget->setObjectName(name);
    widget->move(x, y);
    return widget;
}

QString text(const Messages& messages, int entry) {
    return messageText(messages, entry);
}

} // namespace

TFSoftOptions::TFSoftOptions(Settings& settings, const std::filesystem::path& languageDir, Messages& messages,
                             MessageBoxes& boxes, QWidget* parent)
    : QDialog(parent), settings_(settings), languageDir_(languageDir), messages_(messages), boxes_(boxes),
      openUrl_([](const QUrl& url) { QDesktopServices::openUrl(url); }),
      versionServer_(VersionCheck::makerServer()), versionCheck_(new VersionCheck(this)),
      title_(new TitlePanel(SoftwareCode, this)), PC_Options(new QTabWidget(this)), TS_Language(new QWidget),
      TS_Con_Options(new QWidget), TS_Soft_Settings(new QWidget) {
    setObjectName("TFSoftOptions");
    PC_Options->setObjectName("PC_Options");
    TS_Language->setObjectName("TS_Language");
    TS_Con_Options->setObjectName("TS_Con_Options");
    TS_Soft_Settings->setObjectName("TS_Soft_Settings");
    paintBackground(this);
    PC_Options->addTab(TS_Language, QString());
    PC_Options->addTab(TS_Con_Options, QString());
    PC_Options->addTab(TS_Soft_Settings, QString());
    layOutLanguageTab();
    layOutConnectionTab();
    layOutSettingsTab();

    Btn_OK = new QPushButton(this);
    Btn_OK->setObjectName("Btn_OK");
    Btn_Cancel = new QPushButton(this);
    Btn_Cancel->setObjectName("Btn_Cancel");
    texts_.caption(Btn_OK, msg::OptionsOK);
    texts_.caption(Btn_Cancel, msg::OptionsCancel);
    QBoxLayout* buttons = okCancelRow(Btn_OK, Btn_Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 12);
    layout->addWidget(title_);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 0, 8, 0);
    body->addWidget(PC_Options, 1);
    body->addLayout(buttons);
    layout->addLayout(body, 1);
    setFixedSize(509, 373);

    connect(Btn_OK, &QPushButton::clicked, this, &TFSoftOptions::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(versionCheck_, &VersionCheck::finished, this, [this](bool newer) {
        answer_ = newer ? UpdateAnswer::Newer : UpdateAnswer::NotNewer;
        showUpdateAnswer();
    });
    connect(versionCheck_, &VersionCheck::unanswered, this, [this] {
        answer_ = UpdateAnswer::Unanswered;
        showUpdateAnswer();
    });
    Set_Lang();
    WindowTexts::add(this, [this] { Set_Lang(); });
}

// Places as the language tab has always had them: slots 1 to 3 in the left column, 4 to 6 in the right.
void TFSoftOptions::layOutLanguageTab() {
    constexpr int pictureTops[] = {40, 94, 148};
    constexpr int nameTops[] = {56, 110, 164};
    L_Sel_Lang = placed<QLabel>(TS_Language, "L_Sel_Lang", 12, 11);
    L_Page_Lang = placed<QLabel>(TS_Language, "L_Page_Lang", 220, 212);
    Btn_Prev = placed<QPushButton>(TS_Language, "Btn_Prev", 12, 204);
    Btn_Next = placed<QPushButton>(TS_Language, "Btn_Next", 379, 205);
    for (auto* button : {Btn_Prev, Btn_Next}) {
        button->resize(90, 25);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, button] { Btn_PageClick(button); });
    }
    texts_.caption(Btn_Prev, msg::OptionsPrevious);
    texts_.caption(Btn_Next, msg::OptionsNext);
    for (int k = 0; k < static_cast<int>(slots_.size()); ++k) {
        const bool left = k < 3;
        auto* picture = new SlotLabel(TS_Language, [this, k] { LangClick(k); });
        picture->setObjectName(QString("I_L%1").arg(k + 1));
        picture->setGeometry(left ? (k == 1 ? 26 : 24) : 254, pictureTops[k % 3], 48, 48);
        picture->setAlignment(Qt::AlignCenter);
        auto* name = new SlotLabel(TS_Language, [this, k] { LangClick(k); });
        name->setObjectName(QString("L_L%1").arg(k + 1));
        name->move(left ? 80 : 310, nameTops[k % 3]);
        slots_[static_cast<std::size_t>(k)] = {picture, name};
    }
}

void TFSoftOptions::layOutConnectionTab() {
    CB_En_Con = placed<QCheckBox>(TS_Con_Options, "CB_En_Con", 16, 16);
    CB_Update = placed<QCheckBox>(TS_Con_Options, "CB_Update", 40, 42);
    Btn_Check_Update = placed<QPushButton>(TS_Con_Options, "Btn_Check_Update", 16, 76);
    LL_Check_Update = placed<QLabel>(TS_Con_Options, "LL_Check_Update", 16, 112);
    Btn_Check_Update->resize(220, 28);
    Btn_Check_Update->setAutoDefault(false);
    texts_.caption(CB_En_Con, msg::OptionsEnableInternet);
    texts_.caption(CB_Update, msg::OptionsCheckUpdateAtStart);
    texts_.caption(Btn_Check_Update, msg::OptionsCheckUpdate);
    connect(Btn_Check_Update, &QPushButton::clicked, this, &TFSoftOptions::Btn_Check_UpdateClick);
    connect(LL_Check_Update, &QLabel::linkActivated, this,
            [this](const QString& link) { openUrl_(QUrl(link)); });
}

void TFSoftOptions::layOutSettingsTab() {
    CB_Soft_Set_Jump_Table = placed<QCheckBox>(TS_Soft_Settings, "CB_Soft_Set_Jump_Table", 16, 16);
    CB_DoubleClick_Auto_Size = placed<QCheckBox>(TS_Soft_Settings, "CB_DoubleClick_Auto_Size", 16, 42);
    texts_.caption(CB_Soft_Set_Jump_Table, msg::OptionsEnterJumpsToNextField);
    texts_.caption(CB_DoubleClick_Auto_Size, msg::OptionsDoubleClickAutoSize);
    L_Updater_Path = placed<QLabel>(TS_Soft_Settings, "L_Updater_Path", 16, 80);
    E_Updater_Path = placed<QLineEdit>(TS_Soft_Settings, "E_Updater_Path", 16, 100);
    E_Updater_Path->resize(LinkWidth, E_Updater_Path->sizeHint().height());
    L_Updater_Path->setBuddy(E_Updater_Path);
    texts_.caption(L_Updater_Path, msg::UpdaterPathCaption);
    for (auto* box : {CB_En_Con, CB_Update, CB_Soft_Set_Jump_Table, CB_DoubleClick_Auto_Size})
        connect(box, &QCheckBox::clicked, this, &TFSoftOptions::Update_CheckBox);
}

void TFSoftOptions::Set_Lang() {
    setWindowTitle(text(messages_, msg::OptionsTitle));
    E_Updater_Path->setPlaceholderText(text(messages_, msg::UpdaterSearchOrder));
    title_->setDescription(text(messages_, msg::OptionsDescription));
    PC_Options->setTabText(PC_Options->indexOf(TS_Language), text(messages_, msg::OptionsLanguageTab));
    PC_Options->setTabText(PC_Options->indexOf(TS_Con_Options), text(messages_, msg::OptionsConnectionTab));
    PC_Options->setTabText(PC_Options->indexOf(TS_Soft_Settings), text(messages_, msg::OptionsSettingsTab));
    texts_.apply(messages_);
    for (QWidget* captioned : findChildren<QWidget*>())
        if (qobject_cast<QCheckBox*>(captioned))
            captioned->adjustSize();
    L_Updater_Path->adjustSize();
    showPageLabels();
    showUpdateAnswer();
}

void TFSoftOptions::showPageLabels() {
    L_Sel_Lang->setText(text(messages_, msg::OptionsSelectedLanguage) +
                        QString::fromStdString(Language_In_Use));
    L_Sel_Lang->adjustSize();
    L_Page_Lang->setText(text(messages_, msg::OptionsPage) + QString::number(Show_Page) +
                         text(messages_, msg::OptionsPageOf) + QString::number(pageCount()));
    L_Page_Lang->adjustSize();
}

void TFSoftOptions::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Language_In_Use = settings_.Current_Language;
    Create_Lang_List();
    answer_ = UpdateAnswer::None;
    LL_Check_Update->hide();
    PC_Options->setCurrentWidget(TS_Language);
    CB_En_Con->setChecked(settings_.Enable_Internet);
    CB_Update->setChecked(settings_.Enable_Update);
    CB_Soft_Set_Jump_Table->setChecked(settings_.Enable_Jump_Field_Tables);
    CB_DoubleClick_Auto_Size->setChecked(settings_.Double_Click_Auto_Size);
    E_Updater_Path->setText(QString::fromStdString(settings_.Updater_Path));
    Update_CheckBox();
}

// An answer that comes after the dialog has closed has no one to tell.
void TFSoftOptions::hideEvent(QHideEvent* event) {
    versionCheck_->cancel();
    QDialog::hideEvent(event);
}

void TFSoftOptions::Create_Lang_List() {
    SL_Languages = listLanguageFiles(languageDir_);
    Show_Page = 1;
    Update_Lang_Page(Show_Page);
}

int TFSoftOptions::pageCount() const {
    return languagePageCount(static_cast<int>(SL_Languages.size()));
}

void TFSoftOptions::Update_Lang_Page(int Num_Page) {
    showPageLabels();
    Btn_Prev->setVisible(Num_Page != 1);
    Btn_Next->setVisible(Num_Page != pageCount());
    const LanguagePage page = languagePage(static_cast<int>(SL_Languages.size()), Num_Page);
    for (int k = 0; k < static_cast<int>(slots_.size()); ++k) {
        const Slot& slot = slots_[static_cast<std::size_t>(k)];
        const bool shown = k < page.count;
        slot.name->setVisible(shown);
        slot.picture->setVisible(shown);
        if (!shown)
            continue;
        const std::string name = languageName(SL_Languages[static_cast<std::size_t>(page.first + k)]);
        showFitted(slot.name, QString::fromStdString(name), NameWidth);
        const auto flag = flagPicture(languageDir_, name);
        const QPixmap picture = flag ? QPixmap(QString::fromStdU16String(flag->u16string())) : QPixmap();
        slot.picture->setPixmap(picture);
        slot.picture->setVisible(!picture.isNull());
    }
}

void TFSoftOptions::Btn_PageClick(QPushButton* button) {
    if (button == Btn_Next && pageCount() >= Show_Page + 1)
        ++Show_Page;
    if (button == Btn_Prev && Show_Page - 1 > 0)
        --Show_Page;
    Update_Lang_Page(Show_Page);
}

void TFSoftOptions::LangClick(int slot) {
    const auto index = static_cast<std::size_t>((Show_Page - 1) * LanguagesPerPage + slot);
    if (index >= SL_Languages.size())
        return;
    const std::string chosen = languageName(SL_Languages[index]);
    const QString question =
        text(messages_, msg::OptionsLanguageQuestionStart) + QString::fromStdString(Language_In_Use) +
        text(messages_, msg::OptionsLanguageQuestionMiddle) + QString::fromStdString(chosen) +
        text(messages_, msg::OptionsLanguageQuestionEnd);
    if (!boxes_.question(this, question))
        return;
    Language_In_Use = chosen;
    // the table takes the chosen language now; the setting changes only when the dialog is confirmed
    std::string language = chosen;
    Load_Language(messages_, languageDir_, language);
    TFVelloranFirmWare::Change_Language();
}

void TFSoftOptions::Update_CheckBox() {
    CB_Update->setEnabled(CB_En_Con->isChecked());
    Btn_Check_Update->setEnabled(CB_En_Con->isChecked() && CB_Update->isChecked());
}

void TFSoftOptions::Btn_Check_UpdateClick() {
    answer_ = UpdateAnswer::Asking;
    showUpdateAnswer();
    versionCheck_->start(VersionCheck::queryUrl(versionServer_, SoftwareCode), ProgramVersion);
}

void TFSoftOptions::showUpdateAnswer() {
    switch (answer_) {
    case UpdateAnswer::None:
        return;
    case UpdateAnswer::Asking:
        showFitted(LL_Check_Update, text(messages_, msg::VersionCheckRunning), LinkWidth);
        break;
    case UpdateAnswer::Newer:
        showFittedLink(LL_Check_Update, text(messages_, msg::OptionsNewVersionLink),
                       VersionCheck::makerPage(DownloadPagePath), LinkWidth);
        break;
    case UpdateAnswer::NotNewer:
        showFitted(LL_Check_Update, text(messages_, msg::OptionsNoUpdate), LinkWidth);
        break;
    case UpdateAnswer::Unanswered:
        showFitted(LL_Check_Update, text(messages_, msg::VersionCheckUnanswered), LinkWidth);
        break;
    }
    LL_Check_Update->show();
}

void TFSoftOptions::Btn_OKClick() {
    settings_.Current_Language = Language_In_Use;
    settings_.Enable_Internet = CB_En_Con->isChecked();
    settings_.Enable_Update = CB_Update->isChecked(); // a disabled box keeps its tick, and it counts
    settings_.Enable_Jump_Field_Tables = CB_Soft_Set_Jump_Table->isChecked();
    settings_.Double_Click_Auto_Size = CB_DoubleClick_Auto_Size->isChecked();
    settings_.Updater_Path = E_Updater_Path->text().trimmed().toStdString();
    accept();
}

} // namespace velloran
