#include "lorawan/gui/TFLoRaWAN_Gateway.h"

#include "GatewayXml.h"
#include "cli/Commands.h"
#include "lorawan/GatewayDocument.h"
#include "support/CommandRun.h"
#include "support/ScriptedFileDialogs.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/TempDir.h"
#include "support/UserActions.h"
#include "text/Messages.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolTip>

#include <cctype>
#include <memory>
#include <tuple>

namespace velloran {
namespace {

const std::string OTAA = "Over-the-Air Activation [OTAA]";

class GatewayWindow : public ::testing::Test {
protected:
    ~GatewayWindow() override {
        if (window)
            window->hide();
    }

    void writeDocument(const std::string& devices) {
        dir.write("LoRaWAN_Gateway.xml", test::gatewayXml(devices));
    }
    TFLoRaWAN_Gateway& open() {
        if (!window)
            window = std::make_unique<TFLoRaWAN_Gateway>(
                TFLoRaWAN_Gateway::ProgramValues{dir.path(), jumpOnEnter, autoSizeOnDoubleClick}, messages,
                boxes, files);
        window->show();
        QApplication::setActiveWindow(window.get());
        QCoreApplication::processEvents();
        return *window;
    }
    QTableView* table(const char* name) {
        auto* view = window->findChild<QTableView*>(QString::fromLatin1(name));
        EXPECT_NE(view, nullptr) << name;
        return view;
    }
    QTableView* devices() { return table("ASG_LoRaWAN_Device_List"); }
    QTableView* uplinks() { return table("ACG_LoRaWAN_Uplink"); }
    void clickCell(QTableView* view, int row, int column) {
        const QModelIndex cell = view->model()->index(row, column);
        view->scrollTo(cell);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
    }
    // Types into the focused widget: the first key opens the cell editor, the rest go into it.
    static void typeText(const QString& text) {
        for (QChar c : text)
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    }
    // A key to the focused widget, and what the event loop does with it before the next key.
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        QCoreApplication::processEvents();
    }
    void typeIntoCell(QTableView* view, int row, int column, const QString& text) {
        clickCell(view, row, column);
        typeText(text);
    }
    static QString cellText(QTableView* view, int row, int column) {
        return view->model()->index(row, column).data().toString();
    }
    void click(const char* button) {
        QTest::mouseClick(window->findChild<QPushButton*>(button), Qt::LeftButton);
    }
    // Right-clicks the device table, as a user opens its menu, and clicks `item` in the menu.
    void chooseFromListMenu(const char* item) {
        const QModelIndex cell = devices()->model()->index(0, 1);
        const QPoint at = devices()->viewport()->mapTo(window.get(), devices()->visualRect(cell).center());
        QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, at);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr) << "no menu open";
        auto* action = menu->findChild<QAction*>(QString::fromLatin1(item));
        ASSERT_NE(action, nullptr) << item;
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    }
    QString listFile(const char* name, const std::string& text) {
        return QString::fromStdString(dir.write(name, text).string());
    }
    DeviceList saved(bool modeMaster = true) {
        DeviceList records;
        EXPECT_TRUE(Load_Configuration(records, dir.path() / "LoRaWAN_Gateway.xml", modeMaster).complete());
        return records;
    }

    test::TempDir dir;
    bool jumpOnEnter = false;
    bool autoSizeOnDoubleClick = false;
    Messages messages;
    test::ScriptedMessageBoxes boxes;
    test::ScriptedFileDialogs files;
    std::unique_ptr<TFLoRaWAN_Gateway> window;
};

// Our device list columns with the values of test::CompleteDevice but for the EUI, the name and the
// address, made from the EUI's last hexadecimal digit so that each device has its own.
std::string deviceListRow(const std::string& eui, const std::string& name) {
    const char last = std::isxdigit(static_cast<unsigned char>(eui.back())) ? eui.back() : '0';
    return "Y;" + eui + ";0000000000000000;" + name +
           ";Activation by Personalization [ABP];000102030405060708090A0B0C0D0E0F;"
           "101112131415161718191A1B1C1D1E1F;;2601100" +
           last + ";C;60000;SF9BW125;hall\r\n";
}
const std::string DeviceListHeader = "Enable;DeviceEUI;JoinEUI;DeviceName;ActivationMethod;NetworkSessionKey;"
                                     "ApplicationSessionKey;ApplicationKey;DeviceAddress;Class;DiagTimeOut;"
                                     "RX2_Datarate;Mnemonic\r\n";

constexpr int DeviceName = 4;
constexpr int Mnemonic = 10;

TEST_F(GatewayWindow, AnEditedDeviceCellIsSavedByOKPressedDirectly) {
    writeDocument(test::deviceXml(test::CompleteDevice));
    open();
    typeIntoCell(devices(), 0, DeviceName, "pump");
    click("Btn_OK");
    EXPECT_TRUE(boxes.shown.empty()) << boxes.texts().join('\n').toStdString();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->result(), QDialog::Accepted);
    EXPECT_EQ(saved()[0].DeviceName, "pump");
}

// Nine test values of 65535 bytes each take more than the converter's 512 KiB: OK saves the rules and
// says, as compile would, that they do not fit.
TEST_F(GatewayWindow, OkWarnsWhenTheProjectWouldNotFitTheConverter) {
    std::string uplinks;
    for (int k = 0; k < 9; ++k) {
        const auto rule = test::with(test::CompleteUplink, "PositionBit", std::to_string(4 * k)); // apart
        uplinks += test::ruleXml(test::with(test::with(test::with(rule, "LenTest", "65535"), "HexTest", "N"),
                                            "ValueTest", std::string(65535, 'v')));
    }
    writeDocument(test::deviceXml(test::CompleteDevice, uplinks));
    open();
    typeIntoCell(devices(), 0, DeviceName, "pump");
    click("Btn_OK");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].kind, "warning");
    EXPECT_TRUE(boxes.shown[0].text.startsWith("bank2.bin would hold ") &&
                boxes.shown[0].text.contains("more than the 524288 bytes the converter has room for"))
        << boxes.shown[0].text.toStdString();
    EXPECT_EQ(saved()[0].DeviceName, "pump");
}

// An import from the command line while the window is open: OK asks, going back keeps the import,
// Reload shows it, and the next OK saves without a question.
TEST_F(GatewayWindow, OKAfterAnImportAsksAndKeepsTheImportUnlessTheUserOverwritesIt) {
    writeDocument(test::deviceXml(test::CompleteDevice));
    open();
    typeIntoCell(devices(), 0, DeviceName, "edited here");
    const QString list =
        listFile("list.csv", DeviceListHeader + deviceListRow("70B3D57ED00000AA", "imported"));
    const auto imported =
        test::runCommand(cli::runDevices, {"import", dir.path().string(), list.toStdString()});
    ASSERT_EQ(imported.exitCode, 0) << imported.err;

    click("Btn_OK");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].kind, "choose");
    EXPECT_TRUE(boxes.shown[0].text.startsWith(
        "\"" + QString::fromStdString((dir.path() / "LoRaWAN_Gateway.xml").string()) +
        "\" was changed on disk after this window read it"))
        << boxes.shown[0].text.toStdString();
    EXPECT_TRUE(window->isVisible()) << "going back is the default";
    EXPECT_EQ(savedDeviceCount(saved()), 2);
    EXPECT_EQ(cellText(devices(), 0, DeviceName), "edited here");

    boxes.choices = {0}; // Reload
    click("Btn_OK");
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(cellText(devices(), 1, DeviceName), "imported");
    EXPECT_NE(cellText(devices(), 0, DeviceName), "edited here");
    click("Btn_OK");
    EXPECT_EQ(boxes.shown.size(), 2u) << boxes.texts().join('\n').toStdString();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(savedDeviceCount(saved()), 2);
}

TEST_F(GatewayWindow, AnotherDeviceRowStoresTheRuleEditsFirst) {
    const auto second = test::with(
        test::with(test::with(test::CompleteDevice, "DeviceName", "second"), "DeviceEUI", "70B3D57ED0000002"),
        "DeviceAddress", "26011BDB");
    writeDocument(test::deviceXml(test::CompleteDevice, test::ruleXml(test::CompleteUplink)) +
                  test::deviceXml(
                      second, test::ruleXml(test::with(test::with(test::CompleteUplink, "Mnemonic", "theirs"),
                                                       "PositionBit", "40"))));
    open();
    typeIntoCell(uplinks(), 0, Mnemonic, "mine");
    clickCell(devices(), 1, DeviceName);
    EXPECT_EQ(cellText(uplinks(), 0, Mnemonic), "theirs");
    clickCell(devices(), 0, DeviceName);
    EXPECT_EQ(cellText(uplinks(), 0, Mnemonic), "mine");
    click("Btn_OK");
    EXPECT_EQ(saved()[0].UpLinkRules[0].Mnemonic, "mine");
    EXPECT_EQ(saved()[1].UpLinkRules[0].Mnemonic, "theirs");
}

TEST_F(GatewayWindow, OTAAMakesTheSessionKeyCellsReadOnly) {
    writeDocument(test::deviceXml(test::CompleteDevice));
    open();
    clickCell(devices(), 0, ActMethodColumn);
    QTest::keyClick(devices(), Qt::Key_F2);
    auto* list = devices()->findChild<QComboBox*>(QStringLiteral("CellList"));
    ASSERT_NE(list, nullptr);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(cellText(devices(), 0, ActMethodColumn).toStdString(), OTAA);

    typeIntoCell(devices(), 0, NetSessKeyColumn, "1");
    typeIntoCell(devices(), 0, AppKeyColumn, "2");
    clickCell(devices(), 0, DeviceName);
    EXPECT_EQ(cellText(devices(), 0, NetSessKeyColumn), "000102030405060708090A0B0C0D0E0F");
    EXPECT_EQ(cellText(devices(), 0, AppKeyColumn), "2");
    EXPECT_FALSE(devices()->model()->flags(devices()->model()->index(0, AppSessKeyColumn)) &
                 Qt::ItemIsEditable);
}

// A click on the cell that is already current, then typing at once, as a spreadsheet user does.
TEST_F(GatewayWindow, TypingRightAfterAClickOnTheCurrentCellKeepsEveryCharacter) {
    writeDocument(test::deviceXml(test::CompleteDevice, test::ruleXml(test::CompleteUplink)));
    open();
    for (auto [view, column, typed] : {std::tuple{devices(), DeviceEUIColumn, "FEDCBA9876543211"},
                                       std::tuple{uplinks(), PortColumn, "1536"}}) {
        clickCell(view, 0, column);
        clickCell(view, 0, column);
        typeText(typed);
        press(Qt::Key_Return);
        EXPECT_EQ(cellText(view, 0, column), typed);
        EXPECT_EQ(view->currentIndex(), view->model()->index(0, column)) << "no key moved to another row";
    }
}

TEST_F(GatewayWindow, ATypedValueWiderThanItsColumnWidensIt) {
    open();
    typeIntoCell(devices(), 0, DeviceEUIColumn, "FEDCBA9876543211");
    press(Qt::Key_Return);
    const int needed = devices()->fontMetrics().horizontalAdvance("FEDCBA9876543211");
    EXPECT_GT(devices()->columnWidth(DeviceEUIColumn), needed);
}

TEST_F(GatewayWindow, F2EditsDeleteClearsAndEscapeTakesTheEditBack) {
    writeDocument(test::deviceXml(test::with(test::CompleteDevice, "DeviceName", "pump")));
    open();
    clickCell(devices(), 0, DeviceName);
    QTest::keyClick(devices(), Qt::Key_F2);
    press(Qt::Key_End);
    typeText("X");
    press(Qt::Key_Return);
    EXPECT_EQ(cellText(devices(), 0, DeviceName), "pumpX");

    typeText("lost");
    press(Qt::Key_Escape);
    EXPECT_EQ(cellText(devices(), 0, DeviceName), "pumpX");
    EXPECT_TRUE(window->isVisible()) << "Escape in a cell editor is no Cancel";

    clickCell(devices(), 0, ActMethodColumn);
    QTest::keyClick(devices(), Qt::Key_F2);
    press(Qt::Key_Down);
    ASSERT_EQ(cellText(devices(), 0, ActMethodColumn).toStdString(), OTAA) << "a pick is stored at once";
    press(Qt::Key_Escape);
    EXPECT_NE(cellText(devices(), 0, ActMethodColumn).toStdString(), OTAA);
    EXPECT_TRUE(devices()->model()->flags(devices()->model()->index(0, NetSessKeyColumn)) &
                Qt::ItemIsEditable);

    clickCell(devices(), 0, DeviceName);
    QTest::keyClick(devices(), Qt::Key_Delete);
    EXPECT_EQ(cellText(devices(), 0, DeviceName), "");
}

TEST_F(GatewayWindow, AReadOnlyCellLooksReadOnlyAndSaysWhyItRefusesTyping) {
    writeDocument(test::deviceXml(test::CompleteDevice));
    open();
    const QModelIndex appKey = devices()->model()->index(0, AppKeyColumn);
    const QModelIndex sessionKey = devices()->model()->index(0, NetSessKeyColumn);
    EXPECT_NE(appKey.data(Qt::BackgroundRole), sessionKey.data(Qt::BackgroundRole));
    const QString why = appKey.data(Qt::ToolTipRole).toString();
    EXPECT_TRUE(why.contains("ABP")) << why.toStdString();
    EXPECT_TRUE(sessionKey.data(Qt::ToolTipRole).isNull());

    for (int key : {int(Qt::Key_A), int(Qt::Key_Delete)}) {
        QToolTip::hideText();
        clickCell(devices(), 0, AppKeyColumn);
        QTest::keyClick(devices(), Qt::Key(key));
        EXPECT_EQ(QToolTip::text(), why);
        EXPECT_EQ(devices()->currentIndex(), appKey) << "the key moved nowhere";
        EXPECT_EQ(QApplication::focusWidget(), devices()) << "no editor opened";
    }
}

// Tab walks the cells and leaves a table only after its last cell; Ctrl+Tab leaves it from any cell.
TEST_F(GatewayWindow, TheKeyboardLeavesEveryTable) {
    open();
    auto* tabs = window->findChild<QTabWidget*>("PC_LoRaWAN_Device_Rules_List");
    clickCell(devices(), 0, DeviceName);
    press(Qt::Key_Tab);
    EXPECT_EQ(devices()->currentIndex(), devices()->model()->index(0, DeviceName + 1));
    press(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), tabs->tabBar()) << "the next control";
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), uplinks());
    press(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), tabs->tabBar()) << "the previous control";
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), devices());
    EXPECT_EQ(devices()->currentIndex(), devices()->model()->index(0, DeviceName + 1));

    clickCell(uplinks(), 0, Mnemonic);
    press(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(tabs->currentIndex(), 1) << "Ctrl+PgDn turns the rule pages";
    press(Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(tabs->currentIndex(), 0);

    const int lastRow = uplinks()->model()->rowCount() - 1;
    clickCell(uplinks(), lastRow, Mnemonic);
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), window->findChild<QPushButton*>("Btn_OK"))
        << "Tab after the last cell";
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), uplinks());
    EXPECT_EQ(uplinks()->currentIndex(), uplinks()->model()->index(lastRow, Mnemonic));
}

// Alt+Down opens the list on the cell's value; Down moves on from it.
TEST_F(GatewayWindow, AListOpensOnTheCellsValue) {
    writeDocument(test::deviceXml(test::CompleteDevice));
    open();
    const auto openList = [this](int row) -> QComboBox* {
        clickCell(devices(), row, ActMethodColumn);
        press(Qt::Key_Down, Qt::AltModifier);
        QWidget* popup = QApplication::activePopupWidget();
        return popup ? qobject_cast<QComboBox*>(popup->parentWidget()) : nullptr;
    };
    QComboBox* list = openList(0);
    ASSERT_NE(list, nullptr) << "no list open";
    EXPECT_EQ(list->view()->currentIndex().row(), 0) << "ABP highlighted";
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    EXPECT_EQ(cellText(devices(), 0, ActMethodColumn).toStdString(), OTAA);

    list = openList(1);
    ASSERT_NE(list, nullptr) << "no list open";
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    EXPECT_EQ(cellText(devices(), 1, ActMethodColumn), "Activation by Personalization [ABP]")
        << "on an empty cell the first Down picks the first entry";
}

TEST_F(GatewayWindow, EnterMovesToTheNextCellWhenTheOptionIsOn) {
    jumpOnEnter = true;
    open();
    clickCell(devices(), 0, 13);
    QTest::keyClick(devices(), Qt::Key_Return);
    EXPECT_EQ(devices()->currentIndex(), devices()->model()->index(1, 1)) << "last column: next row";
    typeText("Y");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(devices()->currentIndex(), devices()->model()->index(1, 2))
        << "Enter ends the edit and moves on";

    clickCell(uplinks(), 1023, Mnemonic);
    QTest::keyClick(uplinks(), Qt::Key_Enter);
    EXPECT_EQ(uplinks()->currentIndex(), uplinks()->model()->index(0, 1)) << "last row: back to the first";

    window->hide();
    jumpOnEnter = false;
    open();
    clickCell(devices(), 0, 13);
    QTest::keyClick(devices(), Qt::Key_Return);
    EXPECT_EQ(devices()->currentIndex(), devices()->model()->index(0, 13));
    EXPECT_TRUE(window->isVisible()) << "Enter in a table is no OK";
}

TEST_F(GatewayWindow, DoubleClickOnAHeaderBorderSizesTheColumnWhenTheOptionIsOn) {
    writeDocument(test::deviceXml(test::with(test::CompleteDevice, "DeviceName", std::string(60, 'W'))));
    for (const bool option : {false, true}) {
        autoSizeOnDoubleClick = option;
        open();
        QHeaderView* header = devices()->horizontalHeader();
        header->resizeSection(DeviceName, 80);
        const QPoint border(header->sectionViewportPosition(DeviceName) + header->sectionSize(DeviceName) - 1,
                            header->height() / 2);
        QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, border);
        EXPECT_EQ(header->sectionSize(DeviceName) > 80, option);
        window->hide();
    }
}

TEST_F(GatewayWindow, RowButtonsActOnTheTableLastEntered) {
    writeDocument(test::deviceXml(test::CompleteDevice, test::ruleXml(test::CompleteUplink)));
    open();
    clickCell(uplinks(), 0, Mnemonic);
    click("Btn_CopyRow");
    test::clickTab(window->findChild<QTabWidget*>("PC_LoRaWAN_Device_Rules_List"), 1);
    clickCell(table("ACG_LoRaWAN_Downlink"), 1, Mnemonic);
    click("Btn_PasteRow");
    EXPECT_EQ(boxes.texts(), QStringList{"Error!!! Copy a valid row before Paste it"});

    clickCell(devices(), 0, DeviceName);
    boxes.answerNext(true);
    click("Btn_DelRow");
    EXPECT_EQ(boxes.texts().last(), "Are you sure to delete the Row number 1 in Devices List Grid?");
    EXPECT_EQ(cellText(devices(), 0, DeviceName), "");
    EXPECT_EQ(cellText(uplinks(), 0, Mnemonic), "");
}

TEST_F(GatewayWindow, AMalformedFileIsReportedAndReplacedOnlyWhenConfirmed) {
    dir.write("LoRaWAN_Gateway.xml", "<LoRaWAN_Gateway>\n<LoRaWAN_Devices_List>");
    open();
    QCoreApplication::processEvents();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].kind, "error");
    EXPECT_TRUE(boxes.shown[0].text.contains("LoRaWAN_Gateway.xml, line 2, column "))
        << boxes.shown[0].text.toStdString();
    EXPECT_EQ(cellText(devices(), 0, 2), "");
    click("Btn_OK");
    EXPECT_EQ(boxes.shown.back().kind, "confirm");
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(test::readFile(dir.path() / "LoRaWAN_Gateway.xml"),
              "<LoRaWAN_Gateway>\n<LoRaWAN_Devices_List>");
}

TEST_F(GatewayWindow, CancelAsksOnlyAfterAnEdit) {
    writeDocument(test::deviceXml(test::CompleteDevice));
    open();
    click("Btn_Cancel");
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_FALSE(window->isVisible());
    open();
    typeIntoCell(devices(), 0, DeviceName, "x");
    click("Btn_Cancel");
    EXPECT_EQ(boxes.texts(), QStringList{"Do you want to exit without saving changes?"});
    EXPECT_TRUE(window->isVisible()) << "No stays";
}

TEST_F(GatewayWindow, EndNodeShowsOnlyTheRulesWithTheDownlinkTableFirst) {
    dir.write("ParGen.xml", test::parGenXml("<LoRaWAN_Mode>End Node</LoRaWAN_Mode>"));
    open();
    EXPECT_FALSE(window->findChild<QWidget*>("PLoRaWAN_Device_List")->isVisible());
    auto* tabs = window->findChild<QTabWidget*>("PC_LoRaWAN_Device_Rules_List");
    EXPECT_EQ(tabs->tabText(0), "Uplink Rules");
    EXPECT_NE(tabs->widget(0)->findChild<QTableView*>("ACG_LoRaWAN_Downlink"), nullptr);
    EXPECT_EQ(tabs->currentIndex(), 0);
    boxes.answerNext(true);
    click("Btn_DelRow");
    EXPECT_EQ(boxes.texts(), QStringList{"Are you sure to delete the Row number 1 in Downlink Grid?"});
}

TEST_F(GatewayWindow, ImportedDevicesAreShownAndSavedOnlyByOK) {
    writeDocument(test::deviceXml(test::CompleteDevice));
    const std::string before = test::readFile(dir.path() / "LoRaWAN_Gateway.xml");
    files.opens = {listFile("list.csv", DeviceListHeader + deviceListRow("70B3D57ED0000002", "new"))};
    open();
    chooseFromListMenu("MI_Import_Devices");
    ASSERT_EQ(files.shown.size(), 1u);
    EXPECT_EQ(files.shown[0].caption, "Import devices");
    EXPECT_EQ(files.shown[0].where.toStdString(), dir.path().string()) << "where exports are offered";
    EXPECT_EQ(cellText(devices(), 1, DeviceName), "new");
    ASSERT_EQ(boxes.shown.size(), 1u) << boxes.texts().join('\n').toStdString();
    EXPECT_EQ(boxes.shown[0].kind, "information");
    EXPECT_EQ(boxes.shown[0].text, "0 devices updated, 1 added; the list holds 2 devices\n"
                                   "The imported values are saved when you press OK.");
    EXPECT_EQ(test::readFile(dir.path() / "LoRaWAN_Gateway.xml"), before);
    click("Btn_OK");
    EXPECT_EQ(saved()[1].DeviceName, "new");
}

// A vendor's sheet of a device activated over the air, without its address.
TEST_F(GatewayWindow, AnImportSaysHowManyAddressesItGave) {
    writeDocument(test::deviceXml(test::CompleteDevice));
    files.opens = {listFile("tts.csv",
                            "dev_eui;join_eui;app_key\n"
                            "70B3D57ED0000002;0000000000000001;000102030405060708090A0B0C0D0E0F\n")};
    open();
    chooseFromListMenu("MI_Import_Devices");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text,
              "0 devices updated, 1 added; the list holds 2 devices\n"
              "1 Device Addresses assigned from 00000000-01FFFFFF, the addresses of NetID 000000\n"
              "The imported values are saved when you press OK.");
    EXPECT_EQ(cellText(devices(), 1, 9), "00000001");
}

// The lists and the map without the mouse: each item has a shortcut, and the menu bar opens by Alt.
TEST_F(GatewayWindow, TheListMenuIsReachedByTheKeyboard) {
    writeDocument(test::deviceXml(test::CompleteDevice));
    files.opens = {listFile("list.csv", DeviceListHeader + deviceListRow("70B3D57ED0000002", "new"))};
    open();
    clickCell(uplinks(), 0, Mnemonic);
    press(Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(cellText(devices(), 1, DeviceName), "new");
    auto* menuBar = window->findChild<QMenuBar*>("MM_Gateway");
    ASSERT_NE(menuBar, nullptr);
    EXPECT_EQ(menuBar->actions().at(0)->text(), "&Lists");
}

TEST_F(GatewayWindow, EveryRefusedRowIsListedInOneDialogAndNothingChanges) {
    writeDocument(test::deviceXml(test::CompleteDevice));
    files.opens = {listFile("list.csv", DeviceListHeader + deviceListRow("70B3D57ED0000002", "new") +
                                            deviceListRow("XYZ", "bad") +
                                            deviceListRow("70B3D57ED0000002", "again"))};
    open();
    chooseFromListMenu("MI_Import_Devices");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].kind, "errorList");
    EXPECT_EQ(boxes.shown[0].text, "list.csv: 2 rows cannot be imported; nothing was changed");
    ASSERT_EQ(boxes.shown[0].rows.size(), 2);
    EXPECT_TRUE(boxes.shown[0].rows[0].startsWith("list.csv, line 3, column 2 (DeviceEUI): "))
        << boxes.shown[0].rows[0].toStdString();
    EXPECT_EQ(boxes.shown[0].rows[1],
              "list.csv, line 4, column 2 (DeviceEUI): Device EUI 70B3D57ED0000002 is on line 2 already");
    EXPECT_EQ(cellText(devices(), 1, DeviceName), "");
    click("Btn_Cancel");
    EXPECT_FALSE(window->isVisible()) << "nothing was changed, so Cancel does not ask";
}

TEST_F(GatewayWindow, ExportsWriteWhatTheTablesShow) {
    writeDocument(test::deviceXml(test::CompleteDevice, test::ruleXml(test::CompleteUplink)));
    const auto deviceFile = dir.path() / "devices.csv";
    const auto networkServerFile = dir.path() / "tts.csv";
    files.saves = {{QString::fromStdString(deviceFile.string()), 0},
                   {QString::fromStdString(networkServerFile.string()), 1},
                   {QString::fromStdString(dir.path().string()), 0}};
    open();
    typeIntoCell(devices(), 0, DeviceName, "pump");
    boxes.answerNext(false); // no keys
    chooseFromListMenu("MI_Export_Devices");
    EXPECT_EQ(test::readFile(deviceFile),
              DeviceListHeader +
                  "Y;70B3D57ED0000001;0000000000000000;pump;Activation by Personalization [ABP];;;;"
                  "26011BDA;C;60000;SF9BW125;hall\r\n");
    boxes.answerNext(false);
    chooseFromListMenu("MI_Export_Devices"); // the second filter: The Things Stack's columns
    EXPECT_EQ(test::readFile(networkServerFile),
              "dev_eui;join_eui;name;description;supports_join;app_key;dev_addr;f_nwk_s_int_key;app_s_key;"
              "supports_class_c\r\n70B3D57ED0000001;0000000000000000;pump;hall;false;;26011BDA;;;true\r\n");
    // a folder where the file should go
    chooseFromListMenu("MI_Export_Rules");
    ASSERT_EQ(boxes.shown.size(), 3u);
    EXPECT_EQ(boxes.shown[2].kind, "error");
}

TEST_F(GatewayWindow, TheMapShowsUnsavedRulesWithTheOverlapsMarked) {
    const auto second = test::with(
        test::with(test::with(test::CompleteDevice, "DeviceEUI", "70B3D57ED0000002"), "DeviceName", "other"),
        "DeviceAddress", "26011BDB");
    writeDocument(
        test::deviceXml(test::CompleteDevice, test::ruleXml(test::CompleteUplink)) +
        test::deviceXml(second, test::ruleXml(test::with(test::CompleteUplink, "PositionBit", "40"))));
    open();
    typeIntoCell(uplinks(), 0, Mnemonic, "mine");
    clickCell(devices(), 1, DeviceName);
    typeIntoCell(uplinks(), 0, 9, "12"); // PositionBit: bytes 12-15 now overlap the first device's 10-13
    chooseFromListMenu("MI_Data_Area_Map");
    auto* map = window->findChild<QDialog*>("TFData_Area_Map");
    ASSERT_TRUE(map && map->isVisible()) << boxes.texts().join('\n').toStdString();
    const auto* table = map->findChild<QTableView*>("SG_Data_Area_Map");
    ASSERT_EQ(table->model()->rowCount(), 2);
    const auto row = [table](int r) {
        QStringList cells;
        for (int c = 0; c < table->model()->columnCount(); ++c)
            cells << table->model()->index(r, c).data().toString();
        return cells.join('|');
    };
    EXPECT_EQ(row(0), "10-13|5-6|UpLink|1|meter|70B3D57ED0000001|1|mine|yes");
    EXPECT_EQ(row(1), "12-15|6-7|UpLink|2|other|70B3D57ED0000002|1|up|yes");
    const auto* warnings = map->findChild<QListWidget*>("LB_Data_Area_Warnings");
    ASSERT_EQ(warnings->count(), 1);
    EXPECT_EQ(warnings->item(0)->text(),
              "Warning: Device 1, UpLink Rule 1 (bytes 10 to 13) and Device 2, UpLink Rule 1 "
              "(bytes 12 to 15) write the same bytes");
    // the register list for the Modbus side; without ParGen.xml the diagnostic area starts at byte 0 and
    // the PLC reads input registers
    const auto registers = dir.path() / "registers.csv";
    files.saves = {{QString::fromStdString(registers.string()), 0}};
    QTest::mouseClick(map->findChild<QPushButton*>("Btn_Save_Registers"), Qt::LeftButton);
    const std::string list = test::readFile(registers);
    EXPECT_TRUE(list.starts_with("# Byte 2k of the data area is the high byte")) << list;
    EXPECT_TRUE(list.ends_with(
        "Device;DeviceName;DeviceEUI;Direction;Rule;Mnemonic;Table;Functions;Address;Reference;Registers;"
        "StartHalf;EndHalf;FirstByte;LastByte;Bytes;Overlap\r\n"
        ";;;Diagnostic;;;Input Registers;04;0;30001;;;;0;;;\r\n"
        "1;meter;70B3D57ED0000001;UpLink;1;mine;Input Registers;04;5;30006;2;;;10;13;4;Y\r\n"
        "2;other;70B3D57ED0000002;UpLink;1;up;Input Registers;04;6;30007;2;;;12;15;4;Y\r\n"))
        << list;
    QTest::mouseClick(map->findChild<QPushButton*>("Btn_Close"), Qt::LeftButton);
    EXPECT_FALSE(map->isVisible());
}

// A rule typed to write another device's bytes: OK names the overlap, judged on the rules shown, and
// saves only when the user accepts it.
TEST_F(GatewayWindow, OkWarnsOfRulesWritingTheSameBytesAndSavesOnlyWhenAccepted) {
    const auto second = test::with(test::with(test::CompleteDevice, "DeviceEUI", "70B3D57ED0000002"),
                                   "DeviceAddress", "26011BDB");
    writeDocument(
        test::deviceXml(test::CompleteDevice, test::ruleXml(test::CompleteUplink)) +
        test::deviceXml(second, test::ruleXml(test::with(test::CompleteUplink, "PositionBit", "40"))));
    open();
    clickCell(devices(), 1, DeviceName);
    typeIntoCell(uplinks(), 0, 9, "12"); // PositionBit: bytes 12-15 overlap the first device's 10-13
    click("Btn_OK");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].kind, "confirm");
    EXPECT_EQ(boxes.shown[0].text,
              "Warning: Device 1, UpLink Rule 1 (bytes 10 to 13) and Device 2, UpLink Rule 1 "
              "(bytes 12 to 15) write the same bytes\nSave anyway?");
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(saved()[1].UpLinkRules[0].PosBit, "40");

    boxes.answerNext(true);
    click("Btn_OK");
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(saved()[1].UpLinkRules[0].PosBit, "12");
}

// Rows 1 to 3 selected with the mouse: the ABP device without keys gets both session keys, the OTAA
// device its application key; device 1's keys are kept when the user answers No, and replaced when,
// from the menu, the user answers Yes. Row 4, not selected, gets its keys only when it is.
TEST_F(GatewayWindow, GenerateKeysFillsTheSelectedRowsAndAsksBeforeReplacingAKey) {
    const auto abp =
        test::with(test::with(test::CompleteDevice, "NetworkSessionKey", ""), "ApplicationSessionKey", "");
    const auto numbered = [](test::Attributes device, char digit) {
        return test::with(test::with(device, "DeviceEUI", std::string("70B3D57ED000000") + digit),
                          "DeviceAddress", std::string("26011BD") + digit);
    };
    const auto otaa = test::with(test::with(abp, "ActivationMethod", OTAA), "ApplicationKey", "");
    writeDocument(test::deviceXml(test::CompleteDevice) + test::deviceXml(numbered(abp, '2')) +
                  test::deviceXml(numbered(otaa, '3')) + test::deviceXml(numbered(abp, '4')));
    open();
    clickCell(devices(), 0, DeviceName);
    const QModelIndex third = devices()->model()->index(2, DeviceName);
    QTest::mouseClick(devices()->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      devices()->visualRect(third).center());
    boxes.answerNext(false);
    click("Btn_GenKeys");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].kind, "question");
    EXPECT_EQ(boxes.shown[0].text,
              "Selected rows already holding keys: 1. Replace their keys with new ones too?\n"
              "No keeps them; the missing keys are generated either way.");
    const QRegularExpression key(QStringLiteral("^[0-9A-F]{32}$"));
    EXPECT_EQ(cellText(devices(), 0, NetSessKeyColumn), "000102030405060708090A0B0C0D0E0F");
    for (auto [row, column] : {std::pair{1, NetSessKeyColumn}, {1, AppSessKeyColumn}, {2, AppKeyColumn}})
        EXPECT_TRUE(key.match(cellText(devices(), row, column)).hasMatch()) << row << ", " << column;
    EXPECT_NE(cellText(devices(), 1, NetSessKeyColumn), cellText(devices(), 1, AppSessKeyColumn));
    EXPECT_EQ(cellText(devices(), 2, NetSessKeyColumn), "") << "OTAA has no session keys to type";
    EXPECT_EQ(cellText(devices(), 3, NetSessKeyColumn), "");

    const QString second = cellText(devices(), 1, NetSessKeyColumn);
    boxes.answerNext(true);
    chooseFromListMenu("MI_Generate_Keys"); // on row 1, which the right click selects
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_TRUE(key.match(cellText(devices(), 0, NetSessKeyColumn)).hasMatch());
    EXPECT_NE(cellText(devices(), 0, NetSessKeyColumn), "000102030405060708090A0B0C0D0E0F");
    EXPECT_EQ(cellText(devices(), 1, NetSessKeyColumn), second);

    clickCell(devices(), 3, DeviceName);
    click("Btn_GenKeys");
    EXPECT_EQ(boxes.shown.size(), 2u) << "no key to replace, no question";
    click("Btn_OK");
    EXPECT_FALSE(window->isVisible()) << boxes.texts().join('\n').toStdString();
    const DeviceList records = saved();
    EXPECT_EQ(QString::fromStdString(records[0].NetSessKey), cellText(devices(), 0, NetSessKeyColumn));
    EXPECT_EQ(QString::fromStdString(records[2].AppKey), cellText(devices(), 2, AppKeyColumn));
    EXPECT_TRUE(key.match(QString::fromStdString(records[3].AppSessKey)).hasMatch());
}

TEST_F(GatewayWindow, GenerateKeysWithoutAnActivationMethodSaysWhatIsMissing) {
    writeDocument(test::deviceXml(test::with(test::CompleteDevice, "ActivationMethod", "")));
    open();
    clickCell(devices(), 0, DeviceName);
    click("Btn_GenKeys");
    EXPECT_EQ(boxes.texts(),
              QStringList{"No key generated: choose the activation method of the selected devices "
                          "first, it decides which keys they need"});
}

// The addresses of the project's NetID: an OTAA device left without one gets the range's first free
// address when the user presses OK.
TEST_F(GatewayWindow, OKGivesAnOtaaDeviceWithoutAnAddressOneOfTheNetIds) {
    dir.write("ParGen.xml", test::parGenXml("<LoRaWAN_NetID>000013</LoRaWAN_NetID>"));
    writeDocument(test::deviceXml(
        test::with(test::with(test::CompleteDevice, "ActivationMethod", OTAA), "DeviceAddress", "")));
    open();
    click("Btn_OK");
    EXPECT_TRUE(boxes.shown.empty()) << boxes.texts().join('\n').toStdString();
    EXPECT_EQ(saved()[0].DevAdd, "26000001");
}

TEST_F(GatewayWindow, ShowsTheLayoutAndTexts) {
    writeDocument(test::deviceXml(test::CompleteDevice));
    open();
    for (int column : {DeviceEUIColumn, NetSessKeyColumn}) {
        const QString text = cellText(devices(), 0, column);
        EXPECT_GT(devices()->columnWidth(column), devices()->fontMetrics().horizontalAdvance(text))
            << "a whole " << text.toStdString();
    }
    EXPECT_EQ(window->windowTitle(), "LoRaWAN Gateway Access");
    EXPECT_EQ(window->size(), QSize(1150, 660));
    EXPECT_EQ(devices()->model()->rowCount(), 1000);
    EXPECT_EQ(uplinks()->model()->rowCount(), 1024);
    EXPECT_EQ(devices()->columnWidth(0), 40) << "the given width where the title fits";
    EXPECT_GE(devices()->columnWidth(7), 150);
    EXPECT_EQ(window->findChild<QPushButton*>("Btn_InsRow")->toolTip(), "Insert a Row in the Table");
    EXPECT_EQ(window->findChild<QPushButton*>("Btn_PasteRow")->size(), QSize(110, 28));
}

} // namespace
} // namespace velloran
