#include "params/gui/TFParGen.h"

#include "common/Defaults.h"
#include "common/ProjectLock.h"
#include "common/Utf.h"
#include "common/gui/FormRows.h"
#include "common/gui/MessageBoxes.h"
#include "common/gui/TitlePanel.h"
#include "common/gui/WindowLook.h"
#include "common/gui/WindowTexts.h"
#include "compiler/BankCompiler.h"
#include "params/ParGenDocument.h"
#include "params/ParGenElements.h"
#include "params/ParGenValidation.h"
#include "params/gui/CollapsiblePanel.h"
#include "params/gui/HexKeyFilter.h"
#include "text/MessageCatalogue.h"
#include "text/Messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace velloran {
namespace {

constexpr int ClientWidth = 460; // held on resize; only the height can change
constexpr int ClientHeight = 700;
constexpr int TitleHeight = 69;
constexpr int ButtonPanelHeight = 40;
constexpr int ByteBoxWidth = 40;
constexpr int GatewayEuiDigits = 16;

std::pair<int ParGenRecord::*, ItemsOf> listField(const ElementField& field) {
    if (const auto* byText = std::get_if<ItemTextField>(&field))
        return {byText->field, byText->items};
    if (const auto* held = std::get_if<HeldItemField>(&field))
        return {held->field, held->items};
    const auto& byIndex = std::get<ItemIndexField>(field);
    return {byIndex.field, byIndex.items};
}

QString failureText(const Messages& messages, const Failure& failure) {
    return QString::fromStdString(messages.format(failure));
}

QString unreadableFileText(const Messages& messages, const Failure& parseError) {
    return messageText(messages, msg::ParameterFileUnreadable) + '\n' + failureText(messages, parseError) +
           QStringLiteral("\n\n") + messageText(messages, msg::DefaultsShownUntilOK);
}

QString replaceUnreadableFileText(const Messages& messages, const std::filesystem::path& file) {
    return failureText(messages, Failure{msg::FileUnreadableAtOpening, {file.string()}}) + '\n' +
           messageText(messages, msg::ReplaceWithValuesShown);
}

} // namespace

TFParGen::TFParGen(const std::filesystem::path& parGenFile, const Messages& messages, MessageBoxes& boxes,
                   QWidget* parent)
    : QDialog(parent), parGenFile_(parGenFile), messages_(messages), boxes_(boxes), rows_(texts_),
      hexKeys_(new HexKeyFilter(this)) {
    FormCreate();
}

void TFParGen::FormCreate() {
    setObjectName(QStringLiteral("TFParGen"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    paintBackground(this);
    setFixedWidth(ClientWidth);
    resize(ClientWidth, ClientHeight);
    title_ = new TitlePanel(SoftwareCode, this);
    title_->setFixedHeight(TitleHeight);
    panelGroup_ = named<QScrollArea>("CPG", this);
    panelGroup_->setWidgetResizable(true);
    panelGroup_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(title_);
    layout->addWidget(panelGroup_, 1);
    layout->addWidget(buildButtons());
    Order_TAB_Panels();
    for (auto* list : findChildren<QComboBox*>())
        list->installEventFilter(this);
    bindElements();
    Move_GroupBoxs();
    Set_Lang();
    WindowTexts::add(this, [this] { Set_Lang(); });
}

void TFParGen::Set_Lang() {
    setWindowTitle(messageText(messages_, msg::CommunicationTitle));
    title_->setDescription(messageText(messages_, msg::CommunicationDescription));
    texts_.apply(messages_);
}

// The four panels in tab order, numbered.
void TFParGen::Order_TAB_Panels() {
    auto* column = new QWidget;
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(2);
    panelGroup_->setWidget(column);
    buildEthernetConnection(addPanel("CP_Ethernet_Connection", 1, msg::EthernetConnectionPanel));
    buildLoRaWAN(addPanel("CP_LoRaWAN", 2, msg::LoRaWANPanel));
    buildModbusSlave(addPanel("CP_Modbus_Slave", 3, msg::ModbusSlavePanel));
    buildEthernet(addPanel("CP_Ethernet", 4, msg::EthernetPanel));
    columnLayout->addStretch(1);
}

CollapsiblePanel* TFParGen::addPanel(const char* name, int number, int captionMessage) {
    auto* panel = new CollapsiblePanel(QString::fromLatin1(name), panelGroup_->widget());
    texts_.caption(panel, captionMessage, QStringLiteral("%1. ").arg(number));
    panelGroup_->widget()->layout()->addWidget(panel);
    return panel;
}

void TFParGen::buildEthernetConnection(CollapsiblePanel* panel) {
    auto* name = rows_.addEditRow(panel->rows(), "L_EthConn_Device_Name", msg::DeviceNameCaption,
                                  "E_EthConn_Device_Name", msg::DeviceNameHint);
    limitTyping(name, static_cast<int>(DeviceNameCharacters));
    firstField_ = name;
    dhcpCable_ = rows_.addCheckRow(panel->rows(), "CB_EthConn_En_DHCP_Cable", msg::DhcpCableCaption,
                                   msg::DhcpCableHint);
    dhcpWiFi_ =
        rows_.addCheckRow(panel->rows(), "CB_EthConn_En_DHCP_WiFi", msg::DhcpWiFiCaption, msg::DhcpWiFiHint);
    rows_.addCheckRow(panel->rows(), "CB_EthConn_Enable_DNS", msg::EnableDnsCaption, msg::EnableDnsHint);
    const auto primary = addAddressRow(panel, named<QLabel>("L_EthConn_Primary_DNS"), msg::PrimaryDnsCaption,
                                       "E_EthConn_Pri_DNS_IP", msg::PrimaryDnsHintFirst);
    const auto secondary =
        addAddressRow(panel, named<QLabel>("L_EthConn_Secondary_DNS"), msg::SecondaryDnsCaption,
                      "E_EthConn_Sec_DNS_IP", msg::SecondaryDnsHintFirst);
    chainPointKey(primary, secondary[0]);
    chainPointKey(secondary, nullptr);
}

void TFParGen::buildLoRaWAN(CollapsiblePanel* panel) {
    rows_.addListRow(panel->rows(), "L_LoRaWAN_RF_Band", msg::RfBandCaption, "CB_LoRaWAN_RF_Band",
                     msg::RfBandHint);
    buildServerRows(panel);
    rows_.addListRow(panel->rows(), "L_LoRaWAN_Network_Type", msg::NetworkTypeCaption,
                     "CB_LoRaWAN_Network_Type", msg::NetworkTypeHint);
    // whose addresses devices activated over the air are given
    auto* netId = rows_.addEditRow(panel->rows(), "L_LoRaWAN_NetID", msg::NetIdCaption, "E_LoRaWAN_NetID",
                                   msg::NetIdHint);
    limitTyping(netId, static_cast<int>(NetIdDigits));
    netId->installEventFilter(hexKeys_);
    rows_.addEditRow(panel->rows(), "L_LoRaWAN_Diag_Pos", msg::DiagnosticPositionCaption,
                     "E_LoRaWAN_Diag_Pos", msg::DiagnosticPositionHint);
    rows_.addListRow(panel->rows(), "L_LoRaWAN_RX2_Datarate", msg::Rx2DatarateCaption,
                     "CB_LoRaWAN_RX2_Datarate", msg::Rx2DatarateHint);
    subBandRow_ = rows_
                      .addListRow(panel->rows(), "L_LoRaWAN_FreqSubBand", msg::SubBandCaption,
                                  "CB_LoRaWAN_FreqSubBand", msg::SubBandHint)
                      ->parentWidget();
    buildHiddenKeyBoxes(panel->content());
}

// The network server the converter's packet forwarder talks to.
void TFParGen::buildServerRows(CollapsiblePanel* panel) {
    rows_.addEditRow(panel->rows(), "L_LoRaWAN_Server_Address", msg::ServerAddressCaption,
                     "E_LoRaWAN_Server_Address", msg::ServerAddressHint);
    rows_.addEditRow(panel->rows(), "L_LoRaWAN_Server_Port_Up", msg::ServerPortUpCaption,
                     "E_LoRaWAN_Server_Port_Up", msg::ServerPortUpHint);
    rows_.addEditRow(panel->rows(), "L_LoRaWAN_Server_Port_Down", msg::ServerPortDownCaption,
                     "E_LoRaWAN_Server_Port_Down", msg::ServerPortDownHint);
    rows_.addEditRow(panel->rows(), "L_LoRaWAN_KeepAlive_Interval", msg::KeepAliveCaption,
                     "E_LoRaWAN_KeepAlive_Interval", msg::KeepAliveHint);
    // the identity the network server knows this converter by
    auto* gatewayEui = rows_.addEditRow(panel->rows(), "L_LoRaWAN_Gateway_EUI", msg::GatewayEuiCaption,
                                        "E_LoRaWAN_Gateway_EUI", msg::GatewayEuiHint);
    limitTyping(gatewayEui, GatewayEuiDigits);
    gatewayEui->installEventFilter(hexKeys_);
}

// The end-node identifiers and keys are never shown, since this converter works only as a gateway;
// their boxes carry the values through and type the way they always have.
void TFParGen::buildHiddenKeyBoxes(QWidget* panel) {
    const std::pair<const char*, int> keyBoxes[] = {
        {"E_LoRaWAN_Join_EUI", 16},
        {"E_LoRaWAN_Device_Address", 8},
        {"E_LoRaWAN_Network_Session_Key", 32},
        {"E_LoRaWAN_Application_Session_Key", 32},
        {"E_LoRaWAN_Application_Key", 32},
    };
    for (const auto& [name, hexDigits] : keyBoxes) {
        auto* box = named<QLineEdit>(name, panel);
        limitTyping(box, hexDigits);
        box->installEventFilter(hexKeys_);
        box->hide();
    }
}

void TFParGen::buildModbusSlave(CollapsiblePanel* panel) {
    rows_.addListRow(panel->rows(), "L_ModbusSlave_Serial", msg::SerialCaption, "CB_ModbusSlave_Serial",
                     msg::SerialHint);
    rows_.addListRow(panel->rows(), "L_ModbusSlave_Baudrate", msg::BaudrateCaption, "CB_ModbusSlave_Baudrate",
                     msg::BaudrateHint);
    rows_.addListRow(panel->rows(), "L_ModbusSlave_Parity", msg::ParityCaption, "CB_ModbusSlave_Parity",
                     msg::ParityHint);
    rows_.addListRow(panel->rows(), "L_ModbusSlave_StopBits", msg::StopBitsCaption, "CB_ModbusSlave_StopBits",
                     msg::StopBitsHint);
    rows_.addEditRow(panel->rows(), "L_ModbusSlave_IDDevice", msg::SlaveIdCaption, "E_ModbusSlave_IDDevice",
                     msg::SlaveIdHint);
    rows_.addCheckRow(panel->rows(), "CB_ModbusSlave_ReadInput", msg::ReadInputCaption, msg::ReadInputHint);
}

void TFParGen::buildEthernet(CollapsiblePanel* panel) {
    const auto ip = addAddressRow(panel, named<QLabel>("L_Ethernet_IP"), msg::IpAddressCaption,
                                  "E_Ethernet_IP", msg::IpAddressHintFirst);
    const auto mask = addAddressRow(panel, named<QLabel>("L_Ethernet_SM"), msg::SubnetMaskCaption,
                                    "E_Ethernet_SM", msg::SubnetMaskHintFirst);
    gatewayBox_ = named<QCheckBox>("CB_Ethernet_En_GAT");
    texts_.hint(gatewayBox_, msg::DefaultGatewayHint);
    const auto gateway = addAddressRow(panel, gatewayBox_, msg::DefaultGatewayCaption, "E_Ethernet_GAT",
                                       msg::DefaultGatewayByteHintFirst);
    chainPointKey(ip, mask[0]);
    chainPointKey(mask, gateway[0]);
    chainPointKey(gateway, nullptr);
    for (const auto& row : {ip, mask, gateway})
        ethernetAddressBoxes_.insert(ethernetAddressBoxes_.end(), row.begin(), row.end());
}

// Four byte boxes of an address, separated by points; hints are four consecutive entries.
TFParGen::AddressRow TFParGen::addAddressRow(CollapsiblePanel* panel, QWidget* lead, int leadMessage,
                                             const char* boxPrefix, int firstHint) {
    auto* group = new QWidget;
    auto* layout = new QHBoxLayout(group);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    AddressRow row{};
    for (int i = 0; i < 4; ++i) {
        if (i > 0)
            layout->addWidget(new QLabel(QStringLiteral("."), group));
        row[i] = named<QLineEdit>(qPrintable(QString::fromLatin1(boxPrefix) + QString::number(i + 1)), group);
        row[i]->setFixedWidth(ByteBoxWidth);
        row[i]->installEventFilter(this);
        texts_.hint(row[i], firstHint + i);
        layout->addWidget(row[i]);
    }
    rows_.addRow(panel->rows(), lead, leadMessage, group);
    return row;
}

// A point typed in a byte box moves on to the next byte, then to `after` (none: the point is dropped).
void TFParGen::chainPointKey(const AddressRow& row, QLineEdit* after) {
    for (std::size_t i = 0; i + 1 < row.size(); ++i)
        nextOnPoint_.insert(row[i], row[i + 1]);
    nextOnPoint_.insert(row.back(), after);
}

QWidget* TFParGen::buildButtons() {
    auto* panel = named<QWidget>("P_Button", this);
    panel->setFixedHeight(ButtonPanelHeight);
    auto* ok = named<QPushButton>("Btn_OK", panel);
    auto* cancel = named<QPushButton>("Btn_Cancel", panel);
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(8, 6, 12, 6);
    layout->addStretch(1);
    for (auto* button : {ok, cancel}) {
        button->setFixedSize(110, 28);
        button->setAutoDefault(false); // Enter in a box must not confirm the window
        layout->addWidget(button);
    }
    texts_.caption(ok, msg::CommunicationOK);
    texts_.hint(ok, msg::CommunicationOKHint);
    texts_.caption(cancel, msg::CommunicationCancel);
    texts_.hint(cancel, msg::CommunicationCancelHint);
    connect(ok, &QPushButton::clicked, this, &TFParGen::Btn_OKClick);
    connect(cancel, &QPushButton::clicked, this, &TFParGen::Btn_CancelClick);
    return panel;
}

// Binds each control named in the document's element table to its record field. Fields whose
// control this window does not carry keep their loaded value.
void TFParGen::bindElements() {
    for (const auto& element : parGenElements()) {
        auto* control = findChild<QWidget*>(QString::fromLatin1(element.control));
        if (auto* edit = qobject_cast<QLineEdit*>(control))
            bind(element, edit);
        else if (auto* box = qobject_cast<QCheckBox*>(control))
            bind(element, box);
        else if (auto* list = qobject_cast<QComboBox*>(control))
            bind(element, list);
    }
}

// The user-only signals (textEdited, clicked, activated) keep the record and the changed flag
// current; loading sets the controls without raising them.
void TFParGen::bind(const ParGenElement& element, QLineEdit* edit) {
    const auto field = std::get<TextField>(element.field).field;
    showField_.push_back([this, edit, field] { showText(edit, record_.*field); });
    connect(edit, &QLineEdit::textEdited, this, [this, field](const QString& text) {
        record_.*field = text.toStdString();
        markChanged();
    });
}

void TFParGen::bind(const ParGenElement& element, QCheckBox* box) {
    const auto field = std::get<FlagField>(element.field).field;
    showField_.push_back([this, box, field] { box->setChecked(record_.*field); });
    connect(box, &QCheckBox::clicked, this, [this, box, field](bool checked) {
        record_.*field = checked;
        markChanged();
        if (box == dhcpCable_ || box == dhcpWiFi_)
            Move_GroupBoxs();
    });
}

void TFParGen::bind(const ParGenElement& element, QComboBox* list) {
    const auto [field, items] = listField(element.field);
    std::function<void()> show = [this, list, field = field, items = items] {
        list->clear();
        for (const auto item : items(record_))
            list->addItem(QString::fromUtf8(item.data(), static_cast<qsizetype>(item.size())));
        list->setCurrentIndex(record_.*field);
    };
    showField_.push_back(show);
    if (element.load == LoadRule::AfterBandLists)
        showBandLists_.push_back(show);
    if (field == &ParGenRecord::LoRaWAN_RF_Band) {
        connect(list, &QComboBox::activated, this, &TFParGen::bandPicked);
        return;
    }
    connect(list, &QComboBox::activated, this, [this, field = field](int index) {
        record_.*field = index;
        markChanged();
    });
}

// A new band shows or hides the sub-band row and starts its data-rate lists again at their first items.
void TFParGen::bandPicked(int index) {
    markChanged();
    if (index == record_.LoRaWAN_RF_Band)
        return;
    record_.LoRaWAN_RF_Band = index;
    Move_GroupBoxs();
    Change_LoRaWAN_DataRate(record_);
    for (const auto& show : showBandLists_)
        show();
}

void TFParGen::showRecord() {
    for (const auto& show : showField_)
        show();
}

// Which rows are shown and which boxes can be edited; the panels size themselves to their rows.
void TFParGen::Move_GroupBoxs() {
    subBandRow_->setVisible(bandText(record_) == Band_US915);
    dhcpWiFi_->setEnabled(false); // this converter has no Wi-Fi
    const bool fixedAddress = !record_.Eth_Conn_DHCP_Cable;
    for (auto* box : ethernetAddressBoxes_)
        box->setEnabled(fixedAddress);
    gatewayBox_->setEnabled(fixedAddress);
}

void TFParGen::showEvent(QShowEvent* event) {
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

// Every showing starts from the document on disk; what load sets does not count as a change.
void TFParGen::FormShow() {
    // taken first: a change between the two reads is seen as a change, never missed
    loaded_ = FileStamp::of(parGenFile_);
    const auto loaded = loadParGen(parGenFile_);
    record_ = loaded.record;
    fileUnreadable_ = loaded.parseError.has_value();
    showRecord();
    Move_GroupBoxs();
    changed_ = false;
    firstField_->setFocus(Qt::TabFocusReason);
    if (loaded.parseError) {
        const QString error = unreadableFileText(messages_, *loaded.parseError);
        // after the window is up, so that the box stands over it
        QTimer::singleShot(0, this, [this, error] { reportUnreadableFile(error); });
    }
}

void TFParGen::reportUnreadableFile(const QString& error) {
    boxes_.error(this, error);
}

void TFParGen::Btn_OKClick() {
    if (const auto failure = Controllo_Dati(record_)) {
        boxes_.error(this, failureText(messages_, *failure));
        return;
    }
    if (!acceptWarnings())
        return;
    if (fileUnreadable_ && !boxes_.confirm(this, replaceUnreadableFileText(messages_, parGenFile_)))
        return;
    if (saveRecord())
        accept();
}

// Warnings never stop a save: the user saves despite them or goes back to the values.
bool TFParGen::acceptWarnings() {
    const auto warnings =
        compiler::BankCompiler(parGenFile_.parent_path()).warnings({&record_, nullptr}).parameters;
    if (warnings.empty())
        return true;
    QStringList lines;
    for (const Failure& warning : warnings)
        lines << failureText(messages_, warning);
    lines << messageText(messages_, msg::SaveDespiteWarnings);
    return boxes_.confirm(this, lines.join('\n'));
}

// Under the project's lock; a document changed on disk since the window read it is overwritten only
// when the user says so, and a reload shows it as it is now.
bool TFParGen::saveRecord() {
    const auto& file = parGenFile_;
    const auto lock = ProjectLock::take(file.parent_path());
    if (!lock) {
        boxes_.error(this, failureText(messages_, lock.error()));
        return false;
    }
    if (FileStamp::of(file) != loaded_) {
        const auto choice =
            askAboutChangedFile(boxes_, this, messages_,
                                failureText(messages_, {msg::FileChangedElsewhere, {pathToUtf8(file)}}) +
                                    '\n' + messageText(messages_, msg::ChangedFileQuestion));
        if (choice == ChangedFileChoice::Reload)
            FormShow();
        if (choice != ChangedFileChoice::Overwrite)
            return false;
    }
    const auto saved = saveParGen(record_, file);
    if (!saved) {
        boxes_.error(this, failureText(messages_, saved.error()));
        return false;
    }
    loaded_ = FileStamp::of(file);
    return true;
}

// Closing by the title bar goes straight to reject(): no question, nothing saved.
void TFParGen::Btn_CancelClick() {
    if (!changed_ || boxes_.question(this, messageText(messages_, msg::ExitWithoutSavingQuestion)))
        reject();
}

// Escape is the Cancel button, question included, so that edits are not lost by a stray key.
void TFParGen::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        Btn_CancelClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TFParGen::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel && qobject_cast<QComboBox*>(watched)) {
        // the wheel scrolls the panel column; it never changes the list the pointer happens to be over
        QCoreApplication::sendEvent(panelGroup_->verticalScrollBar(), event);
        return true;
    }
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->text() == QStringLiteral("."))
        return focusNextAddressBox(watched);
    return QDialog::eventFilter(watched, event);
}

// The point is never entered in a byte box; it moves the focus on when the next box can take it.
bool TFParGen::focusNextAddressBox(QObject* box) {
    if (!nextOnPoint_.contains(box))
        return false;
    QLineEdit* next = nextOnPoint_.value(box);
    if (next && next->isVisible() && next->isEnabled())
        next->setFocus(Qt::TabFocusReason); // selects the byte, so typing replaces it
    return true;
}

} // namespace velloran
