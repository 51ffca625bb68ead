#include "update/gui/TFBoot.h"

#include "common/Defaults.h"
#include "common/Utf.h"
#include "common/gui/FormRows.h"
#include "common/gui/MessageBoxes.h"
#include "common/gui/StartProgram.h"
#include "common/gui/TitlePanel.h"
#include "common/gui/WindowLook.h"
#include "common/gui/WindowTexts.h"
#include "text/MessageCatalogue.h"
#include "text/Messages.h"
#include "update/UpdaterLocation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QThread>
#include <QVBoxLayout>

#include <filesystem>
#include <system_error>

namespace velloran {
namespace {

// The client area is 449 pixels wide and exactly as high as its four panels.
constexpr int ClientWidth = 449;
constexpr int TitleHeight = 72;
constexpr int AddressHeight = 64;
constexpr int OptionsHeight = 86;
constexpr int ButtonsHeight = 44;

constexpr std::array<const char*, 4> kAddressBoxes = {"E_IP1", "E_IP2", "E_IP3", "E_IP4"};
constexpr int kOptionItems[] = {msg::UpdateFirmwareAndConfiguration, msg::UpdateFirmware,
                                msg::UpdateConfiguration};

QHBoxLayout* panelRow(QWidget* panel, int height) {
    panel->setFixedHeight(height);
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    return row;
}

} // namespace

TFBoot::TFBoot(const ProgramValues& values, const Messages& messages, MessageBoxes& boxes,
               update::EchoClient& echo, update::PingPacer& pacer, ProgramStarter& starter, QWidget* parent)
    : QDialog(parent), values_(values), messages_(messages), boxes_(boxes), echo_(echo), pacer_(pacer),
      starter_(starter) {
    setObjectName(QStringLiteral("TFBoot"));
    FormCreate();
    Set_Lang();
    WindowTexts::add(this, [this] { Set_Lang(); });
}

TFBoot::~TFBoot() {
    // the thread uses this window's outcome: it ends within one looking-for of about 5 s
    if (looking_) {
        looking_->wait();
        delete looking_;
    }
}

void TFBoot::FormCreate() {
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    paintBackground(this);
    P_Title = new TitlePanel(SoftwareCode, this);
    P_Title->setFixedHeight(TitleHeight);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(P_Title);
    column->addWidget(buildAddressPanel());
    column->addWidget(buildOptionsPanel());
    column->addWidget(buildButtonPanel());
    setFixedSize(ClientWidth, TitleHeight + AddressHeight + OptionsHeight + ButtonsHeight);
}

QWidget* TFBoot::buildAddressPanel() {
    auto* panel = named<QWidget>("P_Address", this);
    auto* row = panelRow(panel, AddressHeight);
    for (std::size_t i = 0; i < E_IP.size(); ++i) {
        if (i > 0)
            row->addWidget(new QLabel(QStringLiteral("."), panel));
        E_IP[i] = named<QLineEdit>(kAddressBoxes[i], panel);
        E_IP[i]->setText(QStringLiteral("0"));
        E_IP[i]->setFixedWidth(48);
        E_IP[i]->installEventFilter(this);
        texts_.hint(E_IP[i], msg::UpdateAddressHintFirst + static_cast<int>(i)); // one entry per box
        row->addWidget(E_IP[i]);
    }
    row->addStretch(1);
    L_IP_Address = named<QLabel>("L_IP_Address", panel);
    texts_.caption(L_IP_Address, msg::UpdateAddressCaption);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(16, 4, 16, 4);
    layout->addWidget(L_IP_Address);
    layout->addLayout(row);
    return panel;
}

QWidget* TFBoot::buildOptionsPanel() {
    auto* panel = named<QWidget>("P_Options", this);
    auto* row = panelRow(panel, OptionsHeight);
    L_Update_Option = named<QLabel>("L_Update_Option", panel);
    texts_.caption(L_Update_Option, msg::UpdateOptionsCaption);
    CB_Update_Options = named<QComboBox>("CB_Update_Options", panel);
    CB_Update_Options->setFixedWidth(240);
    texts_.hint(CB_Update_Options, msg::UpdateOptionsHint);
    CB_Update_Option_Read_Back = named<QCheckBox>("CB_Update_Option_Read_Back", panel);
    CB_Update_Option_Read_Back->setChecked(true);
    texts_.caption(CB_Update_Option_Read_Back, msg::UpdateReadBackCaption);
    texts_.hint(CB_Update_Option_Read_Back, msg::UpdateReadBackHint);
    row->addWidget(CB_Update_Options);
    row->addStretch(1);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(16, 4, 16, 4);
    layout->addWidget(L_Update_Option);
    layout->addLayout(row);
    layout->addWidget(CB_Update_Option_Read_Back);
    return panel;
}

QWidget* TFBoot::buildButtonPanel() {
    auto* panel = named<QWidget>("P_Buttons", this);
    auto* row = panelRow(panel, ButtonsHeight);
    row->setContentsMargins(16, 6, 12, 6);
    L_Status = named<QLabel>("L_Status", panel);
    // a long status takes a second line rather than the buttons' room
    L_Status->setWordWrap(true);
    row->addWidget(L_Status, 1);
    Btn_Cancel = named<QPushButton>("Btn_Cancel", panel);
    Btn_Update = named<QPushButton>("Btn_Update", panel);
    for (auto* button : {Btn_Cancel, Btn_Update}) {
        button->setAutoDefault(false); // Enter in an address box starts nothing
        row->addWidget(button);
    }
    texts_.caption(Btn_Cancel, msg::UpdateCancel);
    texts_.hint(Btn_Cancel, msg::UpdateCancelHint);
    texts_.caption(Btn_Update, msg::UpdateExecute);
    texts_.hint(Btn_Update, msg::UpdateExecuteHint);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Btn_Update, &QPushButton::clicked, this, &TFBoot::Btn_UpdateClick);
    panel->setLayout(row);
    return panel;
}

void TFBoot::Set_Lang() {
    setWindowTitle(messageText(messages_, msg::UpdateTitle));
    P_Title->setDescription(messageText(messages_, msg::UpdateDescription));
    texts_.apply(messages_);
    CB_Update_Options->clear();
    for (int item : kOptionItems)
        CB_Update_Options->addItem(messageText(messages_, item));
    CB_Update_Options->setCurrentIndex(0);
}

void TFBoot::showEvent(QShowEvent* event) {
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void TFBoot::FormShow() {
    ++showing_;
    Set_Lang();
    if (const auto boxes = update::Split_IP_Address(values_.address))
        for (std::size_t i = 0; i < E_IP.size(); ++i)
            E_IP[i]->setText(QString::fromStdString((*boxes)[i]));
    CB_Update_Options->setCurrentIndex(update::offeredOption(values_.option, values_.masterDir));
    CB_Update_Option_Read_Back->setChecked(values_.readBack);
    if (!looking_)
        showStatus({});
    E_IP[0]->setFocus();
}

bool TFBoot::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->text() == QStringLiteral("."))
        return KeyPress(watched);
    return QDialog::eventFilter(watched, event);
}

// The point is never typed into a box; in the first three it moves on to the next one.
bool TFBoot::KeyPress(QObject* box) {
    for (std::size_t i = 0; i + 1 < E_IP.size(); ++i)
        if (box == E_IP[i])
            E_IP[i + 1]->setFocus(Qt::TabFocusReason); // selects the byte, so typing replaces it
    return true;
}

update::UpdateJob TFBoot::jobFromWindow() const {
    update::UpdateJob job;
    for (std::size_t i = 0; i < E_IP.size(); ++i)
        job.address[i] = E_IP[i]->text().toStdString();
    job.option = CB_Update_Options->currentIndex();
    job.readBack = CB_Update_Option_Read_Back->isChecked();
    job.masterDir = values_.masterDir;
    job.projectDir = values_.projectDir;
    return job;
}

// The choices are those of the moment of the click: what the user changes while the converter is
// looked for does not slip into this update.
void TFBoot::Btn_UpdateClick() {
    if (!looking_)
        Send_Ping(jobFromWindow());
}

void TFBoot::Send_Ping(const update::UpdateJob& job) {
    ping_res = update::NoReplyYet;
    const std::string host = update::joinAddress(job.address);
    Btn_Update->setEnabled(false);
    showStatus(QString::fromStdString(messages_.format(MessageText{msg::LookingForDevice, {host}})));
    looking_ = QThread::create([this, host] { outcome_ = update::Send_Ping(echo_, pacer_, host); });
    const int showing = showing_;
    connect(looking_, &QThread::finished, this, [this, job, showing] { PingReply(job, showing); });
    looking_->start();
}

void TFBoot::PingReply(const update::UpdateJob& job, int showing) {
    looking_->wait();
    delete looking_;
    looking_ = nullptr;
    ping_res = outcome_.ping_res;
    Btn_Update->setEnabled(true);
    showStatus({});
    // closed, or shown anew, while looking: the answer is for nobody
    if (!isVisible() || showing != showing_)
        return;
    if (outcome_.answered())
        return startUpdate(job);
    showFailure(update::pingFailure(outcome_));
}

void TFBoot::startUpdate(const update::UpdateJob& job) {
    values_.address = update::joinAddress(job.address);
    values_.option = job.option;
    values_.readBack = job.readBack;
    const auto updater = update::findUpdater(values_.updaterSetting, values_.workspace);
    // a job nobody would read is not written
    if (std::error_code error; !std::filesystem::is_regular_file(updater, error))
        return showFailure(Failure{msg::UpdaterMissing, {pathToUtf8(updater)}});
    if (const auto written =
            update::Compile_XML_Parameter_New_Boot(job, values_.workspace / update::JobFileName);
        !written)
        return showFailure(written.error());
    Btn_Update->setEnabled(false);
    showStatus(messageText(messages_, msg::UpdateRunning));
    const auto run = starter_.Start_Program(QString::fromStdU16String(updater.u16string()), QString(), false);
    showStatus({});
    Btn_Update->setEnabled(true);
    if (!run)
        return showFailure(run.error());
    reportRun(run.value());
}

// The updater's end as it told it: its exit status and the last lines it printed.
void TFBoot::reportRun(const ProgramEnd& end) {
    const bool succeeded = end.ended && !end.crashed && end.exitCode == 0;
    QString text = !end.ended    ? messageText(messages_, msg::UpdaterRunsOn)
                   : end.crashed ? messageText(messages_, msg::UpdaterCrashed)
                   : succeeded   ? messageText(messages_, msg::UpdaterSucceeded)
                                 : QString::fromStdString(messages_.format(MessageText{
                                     msg::UpdaterFailed, {static_cast<std::int64_t>(end.exitCode)}}));
    if (!end.lastLines.isEmpty())
        text += QStringLiteral("\n\n") + messageText(messages_, msg::UpdaterLastLines) + '\n' +
                end.lastLines.join('\n');
    if (succeeded || !end.ended)
        boxes_.information(this, text);
    else
        boxes_.error(this, text);
}

void TFBoot::showStatus(const QString& text) {
    L_Status->setText(text);
    L_Status->setToolTip(text);
}

void TFBoot::showFailure(const Failure& failure) {
    const QString text = QString::fromStdString(messages_.format(failure));
    if (failure.kind == FailureKind::Warning)
        boxes_.warning(this, text);
    else
        boxes_.error(this, text);
}

} // namespace velloran
