// "Try an uplink" from the gateway rules window, driven by clicks and keys on an edited, unsaved
// project. The expected lines are worked out by hand from the rules of tests/simulator/data/plant.

#include "lorawan/gui/TFLoRaWAN_Gateway.h"
#include "support/ScriptedFileDialogs.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/TempDir.h"
#include "support/UserActions.h"
#include "text/Messages.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <fstream>
#include <memory>
#include <sstream>

namespace velloran {
namespace {

const std::filesystem::path Plant = std::filesystem::path(VELLORAN_TEST_DATA) / "../../simulator/data/plant";
constexpr int PositionByteColumn = 9;

std::string fileText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

class TryUplink : public ::testing::Test {
protected:
    TryUplink() {
        for (const char* name : {"ParGen.xml", "LoRaWAN_Gateway.xml"})
            dir.write(name, fileText(Plant / name));
        window = std::make_unique<TFLoRaWAN_Gateway>(
            TFLoRaWAN_Gateway::ProgramValues{dir.path(), optionOff, optionOff}, messages, boxes, files);
        window->show();
        QApplication::setActiveWindow(window.get());
        QCoreApplication::processEvents();
    }
    ~TryUplink() override { window->hide(); }

    QTableView* table(const char* name) { return window->findChild<QTableView*>(QString::fromLatin1(name)); }
    void clickCell(QTableView* view, int row, int column) {
        const QModelIndex cell = view->model()->index(row, column);
        view->scrollTo(cell);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
    }
    // Right-clicks the device table and chooses "Try an uplink…" from its menu.
    QDialog* openTryWindow() {
        QTableView* devices = table("ASG_LoRaWAN_Device_List");
        const QModelIndex cell = devices->model()->index(0, 1);
        const QPoint at = devices->viewport()->mapTo(window.get(), devices->visualRect(cell).center());
        QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, at);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        EXPECT_NE(menu, nullptr) << "no menu open";
        auto* action = menu ? menu->findChild<QAction*>("MI_Try_Uplink") : nullptr;
        EXPECT_NE(action, nullptr);
        if (!action)
            return nullptr;
        EXPECT_EQ(action->text(), "Try an uplink…");
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        return window->findChild<QDialog*>("TFTry_Uplink");
    }
    QStringList tryUplink(QDialog* dialog, const QString& device, const QString& port,
                          const QString& payload) {
        test::choose(dialog->findChild<QComboBox*>("CB_Try_Device"), device);
        test::retype(dialog->findChild<QLineEdit*>("E_Try_Port"), port);
        test::retype(dialog->findChild<QLineEdit*>("E_Try_Payload"), payload);
        test::clickButton(dialog->findChild<QPushButton*>("Btn_Try"));
        QStringList lines;
        const auto* results = dialog->findChild<QListWidget*>("LB_Try_Results");
        for (int row = 0; row < results->count(); ++row)
            lines << results->item(row)->text();
        return lines;
    }

    test::TempDir dir;
    const bool optionOff = false; // the table options
    Messages messages;
    test::ScriptedMessageBoxes boxes;
    test::ScriptedFileDialogs files;
    std::unique_ptr<TFLoRaWAN_Gateway> window;
};

TEST_F(TryUplink, ShowsTheRulesAndRegistersOfUnsavedEdits) {
    const std::string saved = fileText(dir.path() / "LoRaWAN_Gateway.xml");
    // Meter A's rule 1 now writes its four bytes from byte 12 on, unsaved
    clickCell(table("ACG_LoRaWAN_Uplink"), 0, PositionByteColumn);
    for (const char key : {'1', '2'}) // the first key opens the cell's editor, the second goes into it
        QTest::keyClick(QApplication::focusWidget(), key);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QDialog* dialog = openTryWindow();
    ASSERT_TRUE(dialog && dialog->isVisible()) << boxes.texts().join('\n').toStdString();
    const QStringList lines = tryUplink(dialog, "1  70B3D57ED0000001  Meter A", "2", "01 aa BB cc DD");
    const QStringList expected{
        "Uplink from 70B3D57ED0000001 on port 2, 5 bytes: 01 AA BB CC DD",
        "Device 1 \"Meter A\"",
        "  UpLink Rule 1 \"energy\": applied, payload bytes 1 to 4 into bytes 12 to 15",
        "  UpLink Rule 2 \"alarm\": not applied, payload bytes 0 to 0 are 01, the test value is 02",
        "  UpLink Rule 3 \"kind\": applied, payload bytes 0 to 0 into bytes 21 to 21",
        "  UpLink Rule 4 \"old\": disabled, the image leaves it out",
        "  UpLink Rule 5 \"status\": not applied, it is for port 3",
        "  UpLink Rule 6 \"long frame\": not applied, it is for port 4",
        "  Register 6: 0x0000 -> 0xAABB",
        "  Register 7: 0x0000 -> 0xCCDD",
        "  Register 10: 0x0000 -> 0x0001",
    };
    EXPECT_EQ(lines.join(QLatin1Char('\n')).toStdString(), expected.join(QLatin1Char('\n')).toStdString());
    EXPECT_EQ(tryUplink(dialog, "2  70B3D57ED0000002  Spare", "2", "0102").value(1),
              "Device 2 \"Spare\" is disabled: the image leaves it out");
    EXPECT_TRUE(boxes.shown.empty()) << boxes.texts().join('\n').toStdString();
    EXPECT_EQ(fileText(dir.path() / "LoRaWAN_Gateway.xml"), saved) << "trying saves nothing";
    test::clickButton(dialog->findChild<QPushButton*>("Btn_Close"));
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(TryUplink, RefusesAPayloadThatIsNotHexadecimal) {
    QDialog* dialog = openTryWindow();
    ASSERT_TRUE(dialog && dialog->isVisible());
    tryUplink(dialog, "3  70b3d57ed0000003  Meter B", "2", "12 3");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].kind, "error");
    EXPECT_EQ(boxes.shown[0].text,
              "The payload must be hexadecimal pairs and the port a number from 0 to 65535");
    // a second frame of the same device sees what the first wrote: its old value is shown
    tryUplink(dialog, "3  70b3d57ed0000003  Meter B", "2", "1234");
    EXPECT_EQ(tryUplink(dialog, "3  70b3d57ed0000003  Meter B", "2", "1299").last(),
              "  Register 25: 0x1234 -> 0x1299");
}

} // namespace
} // namespace velloran
