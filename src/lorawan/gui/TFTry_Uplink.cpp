#include "lorawan/gui/TFTry_Uplink.h"

#include "common/gui/FormRows.h"
#include "common/gui/FormTexts.h"
#include "common/gui/MessageBoxes.h"
#include "common/gui/WindowLook.h"
#include "common/gui/WindowTexts.h"
#include "lorawan/GatewayDocument.h"
#include "simulator/SimulatedProject.h"
#include "simulator/SimulationText.h"
#include "text/MessageCatalogue.h"
#include "text/Messages.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace velloran {
namespace {

constexpr int ClientWidth = 760;
constexpr int ClientHeight = 480;
constexpr int PortCharacters = 5;

QString fromUtf8(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

TFTry_Uplink::TFTry_Uplink(const Messages& messages, MessageBoxes& boxes, QWidget* parent)
    : QDialog(parent), messages_(messages), boxes_(boxes) {
    setObjectName(QStringLiteral("TFTry_Uplink"));
    resize(ClientWidth, ClientHeight);
    paintBackground(this);
    buildForm();
    WindowTexts::add(this, [this] { Set_Lang(); });
    Set_Lang();
}

void TFTry_Uplink::buildForm() {
    deviceLabel_ = named<QLabel>("L_Try_Device", this);
    portLabel_ = named<QLabel>("L_Try_Port", this);
    payloadLabel_ = named<QLabel>("L_Try_Payload", this);
    device_ = named<QComboBox>("CB_Try_Device", this);
    port_ = named<QLineEdit>("E_Try_Port", this);
    limitTyping(port_, PortCharacters);
    payload_ = named<QLineEdit>("E_Try_Payload", this);
    try_ = named<QPushButton>("Btn_Try", this);
    try_->setDefault(true);
    results_ = named<QListWidget>("LB_Try_Results", this);
    clear_ = named<QPushButton>("Btn_Try_Clear", this);
    clear_->setAutoDefault(false);
    close_ = named<QPushButton>("Btn_Close", this);
    close_->setAutoDefault(false);
    connect(try_, &QPushButton::clicked, this, &TFTry_Uplink::tryUplink);
    connect(clear_, &QPushButton::clicked, this, &TFTry_Uplink::clearArea);
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);
    auto* form = new QFormLayout;
    form->addRow(deviceLabel_, device_);
    form->addRow(portLabel_, port_);
    form->addRow(payloadLabel_, payload_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(clear_);
    buttons->addStretch(1);
    buttons->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(try_, 0, Qt::AlignRight);
    layout->addWidget(results_, 1);
    layout->addLayout(buttons);
}

void TFTry_Uplink::Set_Lang() {
    setWindowTitle(messageText(messages_, msg::TryUplinkTitle));
    deviceLabel_->setText(messageText(messages_, msg::TryUplinkDevice));
    portLabel_->setText(messageText(messages_, msg::TryUplinkPort));
    payloadLabel_->setText(messageText(messages_, msg::TryUplinkPayload));
    try_->setText(messageText(messages_, msg::TryUplinkTry));
    clear_->setText(messageText(messages_, msg::TryUplinkClear));
    close_->setText(messageText(messages_, msg::TryUplinkClose));
}

// Every device the document keeps, enabled or not, so that a disabled one is tried and named too.
void TFTry_Uplink::fillDevices(const DeviceList& records) {
    device_->clear();
    for (int row = 1; row <= savedDeviceCount(records); ++row) {
        const TDeviceLoRa& device = records[row - 1];
        device_->addItem(QStringLiteral("%1  %2  %3")
                             .arg(row)
                             .arg(fromUtf8(device.DeviceEUI).trimmed(), fromUtf8(device.DeviceName)),
                         fromUtf8(device.DeviceEUI).trimmed());
    }
}

void TFTry_Uplink::tryRecords(const std::filesystem::path& projectDir, const DeviceList& records) {
    auto simulator = simulator::simulateRecords(projectDir, records, simulator::ByteOrder::HighFirst);
    if (!simulator) {
        boxes_.error(parentWidget(), fromUtf8(messages_.format(simulator.error())));
        return;
    }
    simulator_.emplace(std::move(simulator.value()));
    fillDevices(records);
    results_->clear();
    showLines(simulator::modelLines(*simulator_));
    open();
    payload_->setFocus();
}

void TFTry_Uplink::tryUplink() {
    if (device_->count() == 0)
        return boxes_.error(this, messageText(messages_, msg::TryUplinkNoDevice));
    const auto uplink =
        simulator::uplinkOf(device_->currentData().toString().toStdString(),
                            port_->text().trimmed().toStdString(), payload_->text().trimmed().toStdString());
    if (!uplink)
        return boxes_.error(this, messageText(messages_, msg::TryUplinkPayloadNotHex));
    results_->clear();
    showLines(simulator::uplinkLines(*simulator_, simulator_->applyUplink(*uplink)));
}

void TFTry_Uplink::clearArea() {
    simulator_->clearArea();
    results_->clear();
    showLines(simulator::modelLines(*simulator_));
}

void TFTry_Uplink::showLines(const std::vector<MessageText>& lines) {
    for (const MessageText& line : lines)
        results_->addItem(fromUtf8(messages_.format(line)));
}

void TFTry_Uplink::addMenuItem(QMenu& menu, const Messages& messages, MessageBoxes& boxes,
                               std::function<Records()> records) {
    QAction* action = menu.addAction(messageText(messages, msg::TryUplinkButton));
    action->setObjectName(QStringLiteral("MI_Try_Uplink"));
    WindowTexts::add(action,
                     [action, &messages] { action->setText(messageText(messages, msg::TryUplinkButton)); });
    QWidget* owner = menu.parentWidget();
    connect(action, &QAction::triggered, owner,
            [owner, &messages, &boxes, records = std::move(records),
             window = static_cast<TFTry_Uplink*>(nullptr)]() mutable {
                if (!window)
                    window = new TFTry_Uplink(messages, boxes, owner);
                const Records tried = records();
                window->tryRecords(tried.projectDir, *tried.devices);
            });
}

} // namespace velloran
