#include "lorawan/gui/TFLoRaWAN_Gateway.h"

#include "GatewayXml.h"
#include "common/ProgramState.h"
#include "lorawan/GatewayDocument.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/TempDir.h"
#include "text/Messages.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <memory>

namespace velloran {
namespace {

const std::string OTAA = "Over-the-Air Activation [OTAA]";

class GatewayWindow : public ::testing::Test {
protected:
    GatewayWindow() { state.run.Project_Dir = dir.path(); }
    ~GatewayWindow() override {
        if (window)
            window->hide();
    }

    void writeDocument(const std::string& devices) {
        dir.write("LoRaWAN_Gateway.xml", test::gatewayXml(devices));
    }
    TFLoRaWAN_Gateway& open() {
        if (!window)
            window = std::make_unique<TFLoRaWAN_Gateway>(state, messages, boxes);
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
    DeviceList saved(bool modeMaster = true) {
        DeviceList records;
        EXPECT_TRUE(Load_Configuration(records, dir.path() / "LoRaWAN_Gateway.xml", modeMaster).complete());
        return records;
    }

    test::TempDir dir;
    ProgramState state;
    Messages messages;
    test::ScriptedMessageBoxes boxes;
    std::unique_ptr<TFLoRaWAN_Gateway> window;
};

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

TEST_F(GatewayWindow, AnotherDeviceRowStoresTheRuleEditsFirst) {
    const auto second = test::with(test::CompleteDevice, "DeviceName", "second");
    writeDocument(
        test::deviceXml(test::CompleteDevice, test::ruleXml(test::CompleteUplink)) +
        test::deviceXml(second, test::ruleXml(test::with(test::CompleteUplink, "Mnemonic", "theirs"))));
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

TEST_F(GatewayWindow, EnterMovesToTheNextCellWhenTheOptionIsOn) {
    state.settings.Enable_Jump_Field_Tables = true;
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
    state.settings.Enable_Jump_Field_Tables = false;
    open();
    clickCell(devices(), 0, 13);
    QTest::keyClick(devices(), Qt::Key_Return);
    EXPECT_EQ(devices()->currentIndex(), devices()->model()->index(0, 13));
}

TEST_F(GatewayWindow, DoubleClickOnAHeaderBorderSizesTheColumnWhenTheOptionIsOn) {
    writeDocument(test::deviceXml(test::with(test::CompleteDevice, "DeviceName", std::string(60, 'W'))));
    for (const bool option : {false, true}) {
        state.settings.Double_Click_Auto_Size = option;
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
    window->findChild<QTabWidget*>("PC_LoRaWAN_Device_Rules_List")->setCurrentIndex(1);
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

TEST_F(GatewayWindow, ShowsTheLayoutAndTexts) {
    open();
    EXPECT_EQ(window->windowTitle(), "LoRaWAN Gateway Access");
    EXPECT_EQ(window->size(), QSize(1150, 660));
    EXPECT_EQ(devices()->model()->rowCount(), 1000);
    EXPECT_EQ(uplinks()->model()->rowCount(), 1024);
    EXPECT_EQ(devices()->columnWidth(7), 150);
    EXPECT_EQ(window->findChild<QPushButton*>("Btn_InsRow")->toolTip(), "Insert a Row in the Table");
    EXPECT_EQ(window->findChild<QPushButton*>("Btn_PasteRow")->size(), QSize(110, 28));
}

} // namespace
} // namespace velloran
