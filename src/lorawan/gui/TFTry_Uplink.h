#pragma once

#include "lorawan/GatewayRecords.h"
#include "simulator/Simulator.h"

#include <QDialog>

#include <filesystem>
#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;

namespace velloran {

class MessageBoxes;
class Messages;

// "Try an uplink": the gateway rules editor's records, saved or not, compiled in memory as the
// converter would receive them. The user picks a device, types a port and a payload in hexadecimal and
// sees which rules applied, why the others did not, and the registers that changed. The data area
// keeps what earlier tries wrote until it is cleared or the window is opened again.
class TFTry_Uplink : public QDialog {
    Q_OBJECT
public:
    TFTry_Uplink(const Messages& messages, MessageBoxes& boxes, QWidget* parent = nullptr);

    // Compiles `records` with the project's ParGen.xml and opens the window; a failure of the
    // compilation is shown instead.
    void tryRecords(const std::filesystem::path& projectDir, const DeviceList& records);
    void Set_Lang();

    // What the window tries: the project folder and the records the editor shows.
    struct Records {
        std::filesystem::path projectDir;
        const DeviceList* devices = nullptr;
    };
    // Adds the window's item to `menu`, whose parent window then owns the window, made on first use.
    static void addMenuItem(QMenu& menu, const Messages& messages, MessageBoxes& boxes,
                            std::function<Records()> records);

private:
    void buildForm();
    void fillDevices(const DeviceList& records);
    void tryUplink();
    void clearArea();
    void showLines(const std::vector<MessageText>& lines);

    const Messages& messages_;
    MessageBoxes& boxes_;
    std::optional<simulator::Simulator> simulator_;
    QLabel* deviceLabel_ = nullptr;
    QLabel* portLabel_ = nullptr;
    QLabel* payloadLabel_ = nullptr;
    QComboBox* device_ = nullptr;
    QLineEdit* port_ = nullptr;
    QLineEdit* payload_ = nullptr;
    QPushButton* try_ = nullptr;
    QListWidget* results_ = nullptr;
    QPushButton* clear_ = nullptr;
    QPushButton* close_ = nullptr;
};

} // namespace velloran
