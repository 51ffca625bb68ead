#include "lorawan/gui/GatewayTableModel.h"

#include "GatewayXml.h"
#include "support/TempDir.h"
#include "text/Messages.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QColor>

namespace velloran {
namespace {

class TableModel : public ::testing::Test {
protected:
    TableModel() {
        dir.write("LoRaWAN_Gateway.xml", test::gatewayXml(test::deviceXml(
                                             test::CompleteDevice, test::ruleXml(test::CompleteUplink))));
        editor.open(dir.path());
    }
    test::TempDir dir;
    RowClipboard clipboard;
    GatewayEditor editor{clipboard};
    Messages messages;
    GatewayTableModel devices{editor, DeviceGrid, messages};
    GatewayTableModel uplinks{editor, UplinkGrid, messages};
    GatewayTableModel downlinks{editor, DownlinkGrid, messages};
};

TEST_F(TableModel, PassesTheItemModelTester) {
    for (GatewayTableModel* model : {&devices, &uplinks, &downlinks}) {
        QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        model->refresh();
        model->setData(model->index(0, 2), QStringLiteral("x"), Qt::EditRole);
    }
}

TEST_F(TableModel, PresentsTheGridWithTitlesRowNumbersAndColours) {
    EXPECT_EQ(devices.rowCount(), 1000);
    EXPECT_EQ(devices.columnCount(), 14);
    EXPECT_EQ(uplinks.rowCount(), 1024);
    EXPECT_EQ(devices.headerData(12, Qt::Horizontal, Qt::DisplayRole).toString(), "RX2 Datarate");
    EXPECT_EQ(downlinks.headerData(8, Qt::Horizontal, Qt::DisplayRole).toString(), "Time (ms)");
    EXPECT_EQ(devices.data(devices.index(4, 0), Qt::DisplayRole).toInt(), 5);
    EXPECT_EQ(devices.data(devices.index(0, 2), Qt::DisplayRole).toString(), "70B3D57ED0000001");
    EXPECT_EQ(devices.data(devices.index(0, 1), Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Checked);
    EXPECT_EQ(uplinks.data(uplinks.index(0, 5), Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Checked);
    EXPECT_EQ(uplinks.data(uplinks.index(1, 5), Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Unchecked);
    EXPECT_EQ(devices.data(devices.index(0, 12), Qt::BackgroundRole).value<QColor>(), QColor(145, 222, 255));
    EXPECT_EQ(devices.columnWidth(7), 150);
    EXPECT_EQ(downlinks.columnWidth(10), 450);
}

TEST_F(TableModel, KeyCellsFollowTheMethodAndRefuseEdits) {
    const QModelIndex appKey = devices.index(0, AppKeyColumn);
    EXPECT_FALSE(devices.flags(appKey) & Qt::ItemIsEditable);
    EXPECT_FALSE(devices.setData(appKey, QStringLiteral("00"), Qt::EditRole));
    ASSERT_TRUE(devices.setData(devices.index(0, ActMethodColumn),
                                QStringLiteral("Over-the-Air Activation [OTAA]"), Qt::EditRole));
    EXPECT_TRUE(devices.flags(appKey) & Qt::ItemIsEditable);
    EXPECT_FALSE(devices.flags(devices.index(0, NetSessKeyColumn)) & Qt::ItemIsEditable);
}

TEST_F(TableModel, CheckBoxesStoreYAndN) {
    ASSERT_TRUE(devices.setData(devices.index(0, 1), Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_EQ(editor.grid(DeviceGrid).text(0, 1), "N");
    EXPECT_TRUE(devices.flags(devices.index(0, 1)) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(devices.setData(devices.index(0, 1), QStringLiteral("Y"), Qt::EditRole));
}

} // namespace
} // namespace velloran
