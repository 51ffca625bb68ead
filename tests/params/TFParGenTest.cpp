#include "params/gui/TFParGen.h"

#include "compiler/Banks.h"
#include "params/gui/CollapsiblePanel.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/TempDir.h"
#include "support/UserActions.h"
#include "text/MessageCatalogue.h"
#include "text/Messages.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimerEvent>
#include <QWheelEvent>

#include <algorithm>
#include <fstream>
#include <memory>
#include <ostream>

// Failures show texts instead of bytes.
void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace velloran {
namespace {

const std::filesystem::path Data = VELLORAN_TEST_DATA;

// A gateway EUI of the project's own, and a document with nothing to warn of before it is saved.
const QString Eui = QStringLiteral("00800000A000BEEF");
const std::string NothingToWarnOf = "<LoRaWAN_Server_Port_Up>1700</LoRaWAN_Server_Port_Up>"
                                    "<LoRaWAN_Server_Port_Down>1700</LoRaWAN_Server_Port_Down>"
                                    "<LoRaWAN_Gateway_EUI>00800000A000BEEF</LoRaWAN_Gateway_EUI>";

// The next message box, once it is up, answered by a click on its `button`; what it showed is kept.
struct AnsweredBox {
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

class BoxAnswer : public QObject {
public:
    BoxAnswer(QMessageBox::StandardButton button, std::shared_ptr<AnsweredBox> seen)
        : button_(button), seen_(std::move(seen)) {
        startTimer(10);
    }

protected:
    void timerEvent(QTimerEvent*) override {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (++ticks_ > 500) // 5 s: no box came
            return deleteLater();
        if (!box || !box->isVisible())
            return;
        seen_->text = box->text();
        seen_->icon = box->icon();
        deleteLater();
        QTest::mouseClick(box->button(button_), Qt::LeftButton);
    }

private:
    QMessageBox::StandardButton button_;
    std::shared_ptr<AnsweredBox> seen_;
    int ticks_ = 0;
};

std::shared_ptr<const AnsweredBox> answerNextBox(QMessageBox::StandardButton button) {
    auto seen = std::make_shared<AnsweredBox>();
    new BoxAnswer(button, seen); // deletes itself
    return seen;
}

class ParGenWindow : public ::testing::Test {
protected:
    // in a workspace of its own, so that no other folder passes for a project beside it
    ParGenWindow() { std::filesystem::create_directories(project); }

    void writeDocument(const std::string& children) {
        std::ofstream(parGenFile) << "<Par_Gen>" << children << "</Par_Gen>";
    }
    TFParGen& open() {
        if (!window)
            window = std::make_unique<TFParGen>(parGenFile, messages, boxes);
        window->show();
        QApplication::setActiveWindow(window.get());
        QCoreApplication::processEvents();
        return *window;
    }
    template <class Widget> Widget* child(const char* name) {
        auto* widget = window->findChild<Widget*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QLineEdit* edit(const char* name) { return child<QLineEdit>(name); }
    QComboBox* list(const char* name) { return child<QComboBox>(name); }
    QCheckBox* box(const char* name) { return child<QCheckBox>(name); }
    void type(const char* name, const QString& text) {
        edit(name)->setFocus();
        edit(name)->selectAll();
        QTest::keyClick(edit(name), Qt::Key_Backspace);
        QTest::keyClicks(edit(name), text);
    }
    void pick(const char* name, const QString& item) { test::choose(list(name), item); }
    // A layout request climbs one level per pass: row, panel content, panel, column.
    static void settleLayouts() {
        for (int pass = 0; pass < 5; ++pass)
            QCoreApplication::processEvents();
    }
    void pressOK() { test::clickButton(child<QPushButton>("Btn_OK")); }
    void pressCancel() { test::clickButton(child<QPushButton>("Btn_Cancel")); }
    std::string savedText(const char* element) {
        pugi::xml_document saved;
        EXPECT_TRUE(saved.load_file(parGenFile.c_str(), pugi::parse_default | pugi::parse_ws_pcdata_single));
        return saved.document_element().child(element).text().as_string();
    }

    test::TempDir dir;
    const std::filesystem::path project = dir.path() / "PROJECTS" / "Plant1";
    std::filesystem::path parGenFile = project / "ParGen.xml";
    Messages messages;
    test::ScriptedMessageBoxes boxes;
    std::unique_ptr<TFParGen> window;
};

TEST_F(ParGenWindow, TextsComeFromTheTableAndFollowAChangeOfLanguage) {
    open();
    EXPECT_EQ(window->windowTitle(), "Set Communication");
    EXPECT_EQ(child<QLabel>("L_SW_Code")->text(), "QL8140");
    EXPECT_EQ(child<QLabel>("L_SW_Desc")->text(), "Set Communication Setting");
    QStringList captions;
    for (const char* panel : {"CP_Ethernet_Connection", "CP_LoRaWAN", "CP_Modbus_Slave", "CP_Ethernet"})
        captions << child<CollapsiblePanel>(panel)->caption();
    EXPECT_EQ(captions,
              (QStringList{"1. Ethernet Connection", "2. LoRaWAN", "3. Modbus Slave", "4. Ethernet"}));
    EXPECT_EQ(box("CB_Ethernet_En_GAT")->text(), "Gateway");
    EXPECT_EQ(edit("E_Ethernet_GAT3")->toolTip(), "Insert Third byte of Default Gateway");
    EXPECT_EQ(list("CB_LoRaWAN_FreqSubBand")->toolTip(), "Select the Frequency Sub-Band og LoRaWAN");

    messages.replace(msg::DefaultGatewayCaption, "Passerella");
    messages.replace(msg::EthernetPanel, "Rete");
    window->Set_Lang();
    EXPECT_EQ(box("CB_Ethernet_En_GAT")->text(), "Passerella");
    EXPECT_EQ(child<CollapsiblePanel>("CP_Ethernet")->caption(), "4. Rete");
}

TEST_F(ParGenWindow, TypingAtOnceGoesIntoTheFirstField) {
    open();
    QTest::keyClicks(QApplication::focusWidget(), "gw1");
    EXPECT_EQ(edit("E_EthConn_Device_Name")->text(), "gw1");
}

TEST_F(ParGenWindow, WithoutDocumentShowsTheDefaults) {
    open();
    EXPECT_EQ(edit("E_Ethernet_IP4")->text(), "10");
    EXPECT_EQ(list("CB_LoRaWAN_RF_Band")->currentText(), "EU868");
    EXPECT_EQ(list("CB_LoRaWAN_RX2_Datarate")->currentText(), "SF12BW125");
    EXPECT_EQ(list("CB_ModbusSlave_Baudrate")->currentText(), "115200");
    EXPECT_TRUE(box("CB_ModbusSlave_ReadInput")->isChecked());
    EXPECT_FALSE(list("CB_LoRaWAN_FreqSubBand")->isVisible());
    EXPECT_TRUE(box("CB_EthConn_En_DHCP_WiFi")->isVisible());
    EXPECT_FALSE(box("CB_EthConn_En_DHCP_WiFi")->isEnabled());
}

TEST_F(ParGenWindow, BandUS915ShowsTheSubBandRowAndMovesTheLowerPanelsDown) {
    open();
    auto* modbus = child<CollapsiblePanel>("CP_Modbus_Slave");
    auto* ethernet = child<CollapsiblePanel>("CP_Ethernet");
    const int modbusTop = modbus->y();
    const int ethernetTop = ethernet->y();
    pick("CB_LoRaWAN_RF_Band", "US915");
    settleLayouts();
    EXPECT_TRUE(list("CB_LoRaWAN_FreqSubBand")->isVisible());
    EXPECT_EQ(modbus->y(), modbusTop + 28);
    EXPECT_EQ(ethernet->y(), ethernetTop + 28);
    EXPECT_EQ(list("CB_LoRaWAN_RX2_Datarate")->count(), 6);
    EXPECT_EQ(list("CB_LoRaWAN_RX2_Datarate")->currentText(), "SF12BW500");

    pick("CB_LoRaWAN_FreqSubBand", "3");
    pick("CB_LoRaWAN_RF_Band", "EU868");
    settleLayouts();
    EXPECT_FALSE(list("CB_LoRaWAN_FreqSubBand")->isVisible());
    EXPECT_EQ(modbus->y(), modbusTop);
    EXPECT_EQ(list("CB_LoRaWAN_FreqSubBand")->currentText(), "3") << "a band change keeps the sub-band";
}

TEST_F(ParGenWindow, DhcpDisablesTheAddressBoxesButTheyAreStillCheckedAndSaved) {
    writeDocument("<Ethernet_IP2>300</Ethernet_IP2>");
    open();
    test::toggle(box("CB_EthConn_En_DHCP_Cable"));
    for (const char* name : {"E_Ethernet_IP1", "E_Ethernet_IP4", "E_Ethernet_SM1", "E_Ethernet_SM4",
                             "E_Ethernet_GAT1", "E_Ethernet_GAT4"})
        EXPECT_FALSE(edit(name)->isEnabled()) << name;
    EXPECT_FALSE(box("CB_Ethernet_En_GAT")->isEnabled());
    EXPECT_TRUE(edit("E_EthConn_Pri_DNS_IP1")->isEnabled());
    EXPECT_FALSE(box("CB_EthConn_En_DHCP_WiFi")->isEnabled());
    pressOK();
    EXPECT_EQ(boxes.texts(), QStringList{"Error Ethernet!! IP Address 2 must be between 0 and 255"});

    test::toggle(box("CB_EthConn_En_DHCP_Cable"));
    EXPECT_TRUE(edit("E_Ethernet_GAT4")->isEnabled());
    EXPECT_TRUE(box("CB_Ethernet_En_GAT")->isEnabled());
}

TEST_F(ParGenWindow, PointMovesTheFocusAlongTheAddressChain) {
    open();
    type("E_Ethernet_IP1", "192.");
    EXPECT_EQ(edit("E_Ethernet_IP1")->text(), "192");
    EXPECT_TRUE(edit("E_Ethernet_IP2")->hasFocus());
    type("E_Ethernet_IP4", "7.");
    EXPECT_TRUE(edit("E_Ethernet_SM1")->hasFocus()) << "from the address on to the mask";
    type("E_EthConn_Pri_DNS_IP4", "1.");
    EXPECT_TRUE(edit("E_EthConn_Sec_DNS_IP1")->hasFocus());
    type("E_EthConn_Sec_DNS_IP4", "2.");
    EXPECT_EQ(edit("E_EthConn_Sec_DNS_IP4")->text(), "2");
    EXPECT_TRUE(edit("E_EthConn_Sec_DNS_IP4")->hasFocus()) << "the chain ends here";
    type("E_EthConn_Device_Name", "host.local");
    EXPECT_EQ(edit("E_EthConn_Device_Name")->text(), "host.local") << "only byte boxes move on a point";
}

TEST_F(ParGenWindow, CancelAsksOnlyAfterAChange) {
    const std::string stored = "<LoRaWAN_RF_Band>US915</LoRaWAN_RF_Band><LoRaWAN_RX2_Datarate>SF9BW500"
                               "</LoRaWAN_RX2_Datarate><Eth_Conn_Enable_DNS>1</Eth_Conn_Enable_DNS>";
    writeDocument(stored);
    open();
    EXPECT_EQ(list("CB_LoRaWAN_RX2_Datarate")->currentText(), "SF9BW500") << "loading picks no band anew";
    pressCancel();
    EXPECT_TRUE(boxes.shown.empty()) << "what load sets is no change";
    EXPECT_FALSE(window->isVisible());

    open();
    test::toggle(box("CB_EthConn_Enable_DNS"));
    test::toggle(box("CB_EthConn_Enable_DNS"));
    pressCancel();
    EXPECT_EQ(boxes.texts(), QStringList{"Do you want to exit without saving changes?"});
    EXPECT_TRUE(window->isVisible()) << "No keeps the window with its edits";
    boxes.answerNext(true);
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_EQ(boxes.shown.size(), 2u) << "Escape asks like Cancel";
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->result(), QDialog::Rejected);
    EXPECT_EQ(test::readFile(parGenFile), "<Par_Gen>" + stored + "</Par_Gen>");
}

TEST_F(ParGenWindow, TitleBarCloseDiscardsWithoutAQuestionAndTheNextShowingReloads) {
    writeDocument("<Ethernet_IP1>10</Ethernet_IP1>");
    open();
    type("E_Ethernet_IP1", "11");
    window->close();
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_FALSE(window->isVisible());
    open();
    EXPECT_EQ(edit("E_Ethernet_IP1")->text(), "10");
}

TEST_F(ParGenWindow, OkWithABadValueShowsItsMessageAndKeepsTheEdits) {
    open();
    type("E_LoRaWAN_Diag_Pos", "1537");
    test::toggle(box("CB_EthConn_Enable_DNS"));
    type("E_EthConn_Pri_DNS_IP3", "");
    pressOK();
    EXPECT_EQ(boxes.texts(), QStringList{"Error Primary DNS!! DNS 3 must be between 0 and 255"});
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(edit("E_LoRaWAN_Diag_Pos")->text(), "1537");
    EXPECT_FALSE(std::filesystem::exists(parGenFile));

    type("E_EthConn_Pri_DNS_IP3", "0");
    pressOK();
    EXPECT_EQ(boxes.texts().last(), "Error LoRaWAN!! Diagnostic Position must be between 0 and 1536");
}

TEST_F(ParGenWindow, ServerRowsStandBelowTheBandAndATypedServerReachesTheConfigurationText) {
    writeDocument("<LoRaWAN_Server_Port_Down>1702</LoRaWAN_Server_Port_Down>");
    open();
    settleLayouts();
    int above = -1;
    for (const char* row :
         {"CB_LoRaWAN_RF_Band", "E_LoRaWAN_Server_Address", "E_LoRaWAN_Server_Port_Up",
          "E_LoRaWAN_Server_Port_Down", "E_LoRaWAN_KeepAlive_Interval", "CB_LoRaWAN_Network_Type"}) {
        auto* control = child<QWidget>(row);
        EXPECT_TRUE(control->isVisible()) << row;
        const int top = control->mapTo(window.get(), QPoint(0, 0)).y();
        EXPECT_GT(top, above) << row;
        above = top;
    }
    EXPECT_EQ(child<QLabel>("L_LoRaWAN_KeepAlive_Interval")->text(), "Keep Alive Interval");
    EXPECT_EQ(edit("E_LoRaWAN_Server_Port_Up")->toolTip(),
              "Insert the port of the network server for uplinks, between 1 and 65535");
    EXPECT_EQ(edit("E_LoRaWAN_Server_Address")->text(), "eu1.cloud.thethings.network");
    EXPECT_EQ(edit("E_LoRaWAN_Server_Port_Down")->text(), "1702");

    type("E_LoRaWAN_Server_Address", "lns.example.org");
    type("E_LoRaWAN_Server_Port_Up", "1700");
    type("E_LoRaWAN_KeepAlive_Interval", "30");
    type("E_LoRaWAN_Gateway_EUI", Eui);
    pressOK();
    EXPECT_TRUE(boxes.shown.empty()) << boxes.texts().join('\n').toStdString();
    EXPECT_FALSE(window->isVisible());
    const auto text = compiler::Configuration_Text(project);
    ASSERT_TRUE(text.ok());
    for (const std::string line :
         {R"(        "server_address": "lns.example.org",)", R"(        "serv_port_up": 1700,)",
          R"(        "serv_port_down": 1702,)", R"(        "keepalive_interval": 30,)"})
        EXPECT_NE(std::ranges::find(text.value(), line), text.value().end()) << line;
}

TEST_F(ParGenWindow, OkRefusesAServerThePacketForwarderWouldRefuse) {
    struct Refused {
        const char* box;
        const char* text;
        const char* message;
        const char* good;
    };
    const Refused cases[] = {
        {"E_LoRaWAN_Server_Address", "127.0.0.1:1700",
         "Error LoRaWAN!! Server Address must be an IPv4 address or a host name of at most 63 characters, "
         "with "
         "letters, digits, \"-\" and \".\" only: the packet forwarder takes neither a port after \":\" nor "
         "an "
         "IPv6 address, and cuts a longer name",
         "lns.example.org"},
        {"E_LoRaWAN_Server_Port_Up", "0",
         "Error LoRaWAN!! Server Port Up must be a decimal number between 1 and 65535: the packet forwarder "
         "cuts "
         "a larger port to 16 bits (70000 becomes 4464) and cannot send to port 0",
         "1"},
        {"E_LoRaWAN_Server_Port_Down", "65536",
         "Error LoRaWAN!! Server Port Down must be a decimal number between 1 and 65535: the packet "
         "forwarder "
         "cuts a larger port to 16 bits (70000 becomes 4464) and cannot send to port 0",
         "65535"},
        {"E_LoRaWAN_KeepAlive_Interval", "3601",
         "Error LoRaWAN!! Keep Alive Interval must be a decimal number between 1 and 3600 seconds: with 0 "
         "the "
         "packet forwarder never keeps the downlink path open",
         "3600"},
    };
    open();
    type("E_LoRaWAN_Gateway_EUI", Eui);
    for (const Refused& refused : cases) {
        type(refused.box, refused.text);
        pressOK();
        EXPECT_EQ(boxes.texts().last(), refused.message);
        EXPECT_TRUE(window->isVisible()) << refused.box;
        EXPECT_EQ(edit(refused.box)->text(), refused.text);
        EXPECT_FALSE(std::filesystem::exists(parGenFile)) << refused.box;
        type(refused.box, refused.good);
    }
    pressOK();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(compiler::Configuration_Text(project).ok());
}

TEST_F(ParGenWindow, OkWritesTheDocumentAndCloses) {
    writeDocument("<LoRaWAN_Join_EUI>70B3D57ED0000001</LoRaWAN_Join_EUI>"
                  "<LoRaWAN_Activation_Method>Over-the-Air Activation [OTAA]</LoRaWAN_Activation_Method>"
                  "<LoRaWAN_Server_Address>router.example.net</LoRaWAN_Server_Address>"
                  "<LoRaWAN_Gateway_EUI>00800000A000BEEF</LoRaWAN_Gateway_EUI>");
    open();
    type("E_EthConn_Device_Name", "gateway-07");
    pick("CB_LoRaWAN_RF_Band", "US915");
    pick("CB_LoRaWAN_FreqSubBand", "2");
    pick("CB_ModbusSlave_Parity", "EVEN");
    pressOK();
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->result(), QDialog::Accepted);
    EXPECT_EQ(savedText("Eth_Conn_Device_Name"), "gateway-07");
    EXPECT_EQ(savedText("LoRaWAN_RF_Band"), "US915");
    EXPECT_EQ(savedText("LoRaWAN_DataRate"), "0  -\tLoRa: SF10/125kHz 980 [bit/s]");
    EXPECT_EQ(savedText("LoRaWAN_RX2_Datarate"), "SF12BW500");
    EXPECT_EQ(savedText("LoRaWAN_Frequency_Sub_Band"), "2");
    EXPECT_EQ(savedText("MODBUS_SLAVE_PARITY"), "2");
    EXPECT_EQ(savedText("LoRaWAN_Join_EUI"), "70B3D57ED0000001") << "hidden fields pass through";
    EXPECT_EQ(savedText("LoRaWAN_Activation_Method"), "Over-the-Air Activation [OTAA]");
    EXPECT_EQ(savedText("LoRaWAN_Server_Address"), "router.example.net");
}

// Another window or program rewrote the document while this one was open: OK asks, and goes back by
// default; Overwrite then saves what the window shows.
TEST_F(ParGenWindow, OkAfterTheDocumentChangedOnDiskAsksBeforeOverwritingIt) {
    writeDocument("<Eth_Conn_Device_Name>first</Eth_Conn_Device_Name>" + NothingToWarnOf);
    open();
    type("E_EthConn_Device_Name", "typed here");
    writeDocument("<Eth_Conn_Device_Name>written elsewhere</Eth_Conn_Device_Name>" + NothingToWarnOf);
    pressOK();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].kind, "choose");
    EXPECT_TRUE(boxes.shown[0].text.contains("was changed on disk after this window read it"))
        << boxes.shown[0].text.toStdString();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(savedText("Eth_Conn_Device_Name"), "written elsewhere");

    boxes.choices = {1}; // Overwrite
    pressOK();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(savedText("Eth_Conn_Device_Name"), "typed here");
}

TEST_F(ParGenWindow, UnreadableDocumentIsReportedAndReplacedOnlyWhenConfirmed) {
    std::filesystem::copy_file(Data / "malformed.xml", parGenFile);
    const std::string original = test::readFile(parGenFile);
    open();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].kind, "error");
    EXPECT_TRUE(
        boxes.shown[0].text.contains(QString::fromStdString(parGenFile.string()) + ", line 4, column "))
        << boxes.shown[0].text.toStdString();
    EXPECT_EQ(edit("E_Ethernet_IP1")->text(), "192") << "the defaults are shown";

    boxes.answers = {true, false}; // the defaults' warnings accepted, the replacement refused
    pressOK();
    EXPECT_EQ(boxes.shown.back().kind, "confirm");
    EXPECT_TRUE(boxes.shown.back().text.contains("could not be read when this window opened"));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(test::readFile(parGenFile), original);

    boxes.answers = {true, true};
    pressOK();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(test::readFile(parGenFile), test::readFile(Data / "defaults.expected"));
}

TEST_F(ParGenWindow, ADocumentThatIsALinkToNothingIsReportedAndNeverWrittenThrough) {
    std::filesystem::create_symlink("elsewhere.xml", parGenFile);
    open();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].kind, "error");
    EXPECT_TRUE(boxes.shown[0].text.contains("it is a link to \"elsewhere.xml\", which does not exist"))
        << boxes.shown[0].text.toStdString();
    EXPECT_EQ(edit("E_Ethernet_IP1")->text(), "192") << "the defaults are shown";

    boxes.answers = {true, true}; // the defaults' warnings, then the replacement
    pressOK();
    EXPECT_EQ(boxes.shown.back().kind, "error");
    EXPECT_TRUE(boxes.shown.back().text.contains("is a symbolic link"))
        << boxes.shown.back().text.toStdString();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(std::filesystem::is_symlink(parGenFile));
    EXPECT_FALSE(std::filesystem::exists(parGenFile.parent_path() / "elsewhere.xml"));
}

TEST_F(ParGenWindow, KeyBoxesTakeHexadecimalDigitsInUpperCase) {
    open();
    QLineEdit* eui = edit("E_LoRaWAN_Join_EUI");
    EXPECT_FALSE(eui->isVisibleTo(window.get()));
    QTest::keyClicks(eui, "0aZ g-1F");
    EXPECT_EQ(eui->text(), "0A 1F");
    QTest::keyClicks(eui, "0123456789ABCDEF");
    EXPECT_EQ(eui->text().size(), 16);
}

TEST_F(ParGenWindow, WidthIsHeldAndTheWheelScrollsInsteadOfChangingAList) {
    open();
    window->resize(700, 300);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->width(), 460);
    EXPECT_EQ(window->height(), 300);

    QComboBox* baud = list("CB_ModbusSlave_Baudrate");
    QScrollBar* scroll = child<QScrollArea>("CPG")->verticalScrollBar();
    ASSERT_GT(scroll->maximum(), 0);
    const int before = scroll->value();
    QWheelEvent towardUser(QPointF(5, 5), baud->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                           Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(baud, &towardUser);
    EXPECT_GT(scroll->value(), before);
    EXPECT_EQ(baud->currentText(), "115200");
}

// What the user meets: a warning box over the window, with every warning of the values and the
// question, answered with the box's own buttons. Cancel goes back to the values; OK saves them.
TEST_F(ParGenWindow, OkShowsTheWarningsInABoxAndSavesOnlyWhenTheUserAcceptsThem) {
    writeDocument(NothingToWarnOf);
    QtMessageBoxes realBoxes(messages);
    window = std::make_unique<TFParGen>(parGenFile, messages, realBoxes);
    open();
    pick("CB_LoRaWAN_RF_Band", "AS923");
    type("E_LoRaWAN_Gateway_EUI", "");
    const QString expected =
        "Warning LoRaWAN!! With AS923 the packet forwarder always works as in a public network, whatever "
        "Network Type says: devices of a private network will not be heard\n"
        "Warning LoRaWAN!! Gateway EUI is empty: the converter names itself AA555A0000000001 to the network "
        "server, as does every converter that leaves it empty, and a network server takes two of them for "
        "one gateway\n"
        "Save anyway?";

    const auto cancelled = answerNextBox(QMessageBox::Cancel);
    pressOK();
    EXPECT_EQ(cancelled->text, expected);
    EXPECT_EQ(cancelled->icon, QMessageBox::Warning);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(list("CB_LoRaWAN_RF_Band")->currentText(), "AS923");
    EXPECT_EQ(test::readFile(parGenFile), "<Par_Gen>" + NothingToWarnOf + "</Par_Gen>");

    const auto accepted = answerNextBox(QMessageBox::Ok);
    pressOK();
    EXPECT_EQ(accepted->text, expected);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(savedText("LoRaWAN_RF_Band"), "AS923");
    EXPECT_EQ(savedText("LoRaWAN_Gateway_EUI"), "");
}

} // namespace
} // namespace velloran
