#pragma once

#include "common/FileStamp.h"
#include "common/gui/FormRows.h"
#include "common/gui/FormTexts.h"
#include "params/ParGenRecord.h"

#include <QDialog>
#include <QHash>

#include <array>
#include <filesystem>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QScrollArea;

namespace velloran {

class CollapsiblePanel;
class HexKeyFilter;
class MessageBoxes;
class Messages;
class TitlePanel;
struct ParGenElement;

// The communication parameters window: the project's ParGen.xml in four collapsible panels
// (Ethernet connection, LoRaWAN, Modbus slave, Ethernet). Every showing reloads the document;
// OK validates, writes it and closes.
class TFParGen : public QDialog {
    Q_OBJECT
public:
    // `parGenFile` is the open configuration's document, read at every showing; it must outlive the
    // window.
    TFParGen(const std::filesystem::path& parGenFile, const Messages& messages, MessageBoxes& boxes,
             QWidget* parent = nullptr);

    // Applies the texts of the message table: at creation and after every change of language.
    void Set_Lang();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using AddressRow = std::array<QLineEdit*, 4>;

    void FormCreate();
    void FormShow();
    void Order_TAB_Panels();
    void Move_GroupBoxs();
    void Btn_OKClick();
    void Btn_CancelClick();

    CollapsiblePanel* addPanel(const char* name, int number, int captionMessage);
    void buildEthernetConnection(CollapsiblePanel* panel);
    void buildLoRaWAN(CollapsiblePanel* panel);
    void buildServerRows(CollapsiblePanel* panel);
    void buildModbusSlave(CollapsiblePanel* panel);
    void buildEthernet(CollapsiblePanel* panel);
    void buildHiddenKeyBoxes(QWidget* panel);
    AddressRow addAddressRow(CollapsiblePanel* panel, QWidget* lead, int leadMessage, const char* boxPrefix,
                             int firstHint);
    void chainPointKey(const AddressRow& row, QLineEdit* after);
    QWidget* buildButtons();

    void bindElements();
    void bind(const ParGenElement& element, QLineEdit* edit);
    void bind(const ParGenElement& element, QCheckBox* box);
    void bind(const ParGenElement& element, QComboBox* list);
    void showRecord();
    void bandPicked(int index);
    void markChanged() { changed_ = true; }
    void reportUnreadableFile(const QString& error);
    bool acceptWarnings();
    bool saveRecord();
    bool focusNextAddressBox(QObject* box);

    const std::filesystem::path& parGenFile_;
    const Messages& messages_;
    MessageBoxes& boxes_;
    ParGenRecord record_;
    bool changed_ = false;
    bool fileUnreadable_ = false; // the document on disk did not parse when the window opened
    FileStamp loaded_;            // of the document as the window last read or saved it
    FormTexts texts_;
    FormRows rows_;
    TitlePanel* title_ = nullptr;
    QScrollArea* panelGroup_ = nullptr;
    HexKeyFilter* hexKeys_ = nullptr;
    std::vector<std::function<void()>> showField_;     // record -> control, one per bound element
    std::vector<std::function<void()>> showBandLists_; // the lists that depend on the band
    QHash<QObject*, QLineEdit*> nextOnPoint_;          // address box -> the box a point moves to
    QWidget* subBandRow_ = nullptr;
    QLineEdit* firstField_ = nullptr; // where typing goes when the window opens
    QCheckBox* dhcpCable_ = nullptr;
    QCheckBox* dhcpWiFi_ = nullptr;
    QCheckBox* gatewayBox_ = nullptr;
    std::vector<QLineEdit*> ethernetAddressBoxes_;
};

} // namespace velloran
