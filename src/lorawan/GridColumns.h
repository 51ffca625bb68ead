#pragma once

#include "lorawan/GatewayRecords.h"
#include "text/MessageCatalogue.h"

#include <array>
#include <string>
#include <variant>

namespace velloran {

// The three tables of the gateway rules editor, column by column. Column 0 shows the row number;
// every other column holds one record field. A check-box column's cells hold "Y" (checked) or "N".
enum class CellKind {
    RowNumber,
    Text,
    CheckBox,
    ActMethodList, // pick-only lists
    ClassList,
    RX2List,
};

struct Rgb {
    int red;
    int green;
    int blue;
};

template <class Record> struct GridColumn {
    int title; // message entry
    std::variant<std::monostate, std::string Record::*, bool Record::*> field;
    CellKind kind;
    Rgb colour;
    int width; // pixels
};

inline constexpr Rgb White{255, 255, 255};
inline constexpr Rgb Orange{255, 216, 176};
inline constexpr Rgb Cyan{224, 250, 254};
inline constexpr Rgb Yellow{255, 255, 168};
inline constexpr Rgb Green{168, 255, 168};
inline constexpr Rgb Pink{252, 214, 244};
inline constexpr Rgb Lavender{213, 213, 255};
inline constexpr Rgb SkyBlue{145, 222, 255};

inline constexpr std::array<GridColumn<TDeviceLoRa>, 14> DeviceColumns = {{
    {msg::DeviceRowColumn, {}, CellKind::RowNumber, White, 40},
    {msg::DeviceEnableColumn, &TDeviceLoRa::Enable, CellKind::CheckBox, Orange, 50},
    {msg::DeviceEuiColumn, &TDeviceLoRa::DeviceEUI, CellKind::Text, Cyan, 80},
    {msg::DeviceJoinEuiColumn, &TDeviceLoRa::JoinEUI, CellKind::Text, Cyan, 60},
    {msg::DeviceNameColumn, &TDeviceLoRa::DeviceName, CellKind::Text, Cyan, 80},
    {msg::DeviceActivationColumn, &TDeviceLoRa::ActMethod, CellKind::ActMethodList, Yellow, 120},
    {msg::DeviceNetSessKeyColumn, &TDeviceLoRa::NetSessKey, CellKind::Text, Yellow, 140},
    {msg::DeviceAppSessKeyColumn, &TDeviceLoRa::AppSessKey, CellKind::Text, Yellow, 150},
    {msg::DeviceAppKeyColumn, &TDeviceLoRa::AppKey, CellKind::Text, Yellow, 100},
    {msg::DeviceAddressColumn, &TDeviceLoRa::DevAdd, CellKind::Text, Green, 100},
    {msg::DeviceClassColumn, &TDeviceLoRa::ClassLoRa, CellKind::ClassList, Pink, 60},
    {msg::DeviceDiagTimeOutColumn, &TDeviceLoRa::DiagTimeOut, CellKind::Text, Lavender, 100},
    {msg::DeviceRx2DatarateColumn, &TDeviceLoRa::RX2Datarate, CellKind::RX2List, SkyBlue, 100},
    {msg::DeviceMnemonicColumn, &TDeviceLoRa::Mnemonic, CellKind::Text, White, 120},
}};

inline constexpr std::array<GridColumn<TRuleLoRa>, 11> UplinkColumns = {{
    {msg::UplinkRowColumn, {}, CellKind::RowNumber, White, 40},
    {msg::UplinkEnableColumn, &TRuleLoRa::Enable, CellKind::CheckBox, Orange, 50},
    {msg::UplinkPortColumn, &TRuleLoRa::Port, CellKind::Text, Yellow, 70},
    {msg::UplinkStartTestColumn, &TRuleLoRa::StartTest, CellKind::Text, Yellow, 70},
    {msg::UplinkLenTestColumn, &TRuleLoRa::LenTest, CellKind::Text, Yellow, 70},
    {msg::UplinkHexColumn, &TRuleLoRa::HexTest, CellKind::CheckBox, Yellow, 30},
    {msg::UplinkValueTestColumn, &TRuleLoRa::ValueTest, CellKind::Text, Yellow, 230},
    {msg::UplinkStartByteColumn, &TRuleLoRa::StartBit, CellKind::Text, Cyan, 70},
    {msg::UplinkNumberBytesColumn, &TRuleLoRa::NumBits, CellKind::Text, Cyan, 90},
    {msg::UplinkPositionByteColumn, &TRuleLoRa::PosBit, CellKind::Text, Pink, 80},
    {msg::UplinkMnemonicColumn, &TRuleLoRa::Mnemonic, CellKind::Text, White, 310},
}};

inline constexpr std::array<GridColumn<TRuleLoRa>, 11> DownlinkColumns = {{
    {msg::DownlinkRowColumn, {}, CellKind::RowNumber, White, 40},
    {msg::DownlinkEnableColumn, &TRuleLoRa::Enable, CellKind::CheckBox, Orange, 50},
    {msg::DownlinkPortColumn, &TRuleLoRa::Port, CellKind::Text, Yellow, 70},
    {msg::DownlinkStartByteColumn, &TRuleLoRa::StartBit, CellKind::Text, Cyan, 70},
    {msg::DownlinkNumberBytesColumn, &TRuleLoRa::NumBits, CellKind::Text, Cyan, 90},
    {msg::DownlinkOnChangeColumn, &TRuleLoRa::OnChange, CellKind::CheckBox, Green, 68},
    {msg::DownlinkOnCommandColumn, &TRuleLoRa::OnCMD, CellKind::CheckBox, Green, 52},
    {msg::DownlinkOnTimerColumn, &TRuleLoRa::OnTimer, CellKind::CheckBox, Green, 60},
    {msg::DownlinkTimeColumn, &TRuleLoRa::Time, CellKind::Text, Green, 80},
    {msg::DownlinkPositionByteColumn, &TRuleLoRa::PosBit, CellKind::Text, Pink, 80},
    {msg::DownlinkMnemonicColumn, &TRuleLoRa::Mnemonic, CellKind::Text, White, 450},
}};

// Device table columns the rules of the editor name.
inline constexpr int EnableColumn = 1;
inline constexpr int DeviceEUIColumn = 2;
inline constexpr int ActMethodColumn = 5;
inline constexpr int NetSessKeyColumn = 6;
inline constexpr int AppSessKeyColumn = 7;
inline constexpr int AppKeyColumn = 8;
// Rule table columns that end a list when blank.
inline constexpr int PortColumn = 2;
inline constexpr int StartTestColumn = 3; // uplink only

} // namespace velloran
