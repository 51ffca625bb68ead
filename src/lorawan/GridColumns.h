#pragma once

#include "lorawan/GatewayRecords.h"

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
    {5418, {}, CellKind::RowNumber, White, 40},
    {5419, &TDeviceLoRa::Enable, CellKind::CheckBox, Orange, 50},
    {5420, &TDeviceLoRa::DeviceEUI, CellKind::Text, Cyan, 80},
    {5421, &TDeviceLoRa::JoinEUI, CellKind::Text, Cyan, 60},
    {5422, &TDeviceLoRa::DeviceName, CellKind::Text, Cyan, 80},
    {5423, &TDeviceLoRa::ActMethod, CellKind::ActMethodList, Yellow, 120},
    {5424, &TDeviceLoRa::NetSessKey, CellKind::Text, Yellow, 140},
    {5425, &TDeviceLoRa::AppSessKey, CellKind::Text, Yellow, 150},
    {5426, &TDeviceLoRa::AppKey, CellKind::Text, Yellow, 100},
    {5427, &TDeviceLoRa::DevAdd, CellKind::Text, Green, 100},
    {5428, &TDeviceLoRa::ClassLoRa, CellKind::ClassList, Pink, 60},
    {5429, &TDeviceLoRa::DiagTimeOut, CellKind::Text, Lavender, 100},
    {5515, &TDeviceLoRa::RX2Datarate, CellKind::RX2List, SkyBlue, 100},
    {5430, &TDeviceLoRa::Mnemonic, CellKind::Text, White, 120},
}};

inline constexpr std::array<GridColumn<TRuleLoRa>, 11> UplinkColumns = {{
    {5443, {}, CellKind::RowNumber, White, 40},
    {5444, &TRuleLoRa::Enable, CellKind::CheckBox, Orange, 50},
    {5445, &TRuleLoRa::Port, CellKind::Text, Yellow, 70},
    {5446, &TRuleLoRa::StartTest, CellKind::Text, Yellow, 70},
    {5447, &TRuleLoRa::LenTest, CellKind::Text, Yellow, 70},
    {5448, &TRuleLoRa::HexTest, CellKind::CheckBox, Yellow, 30},
    {5449, &TRuleLoRa::ValueTest, CellKind::Text, Yellow, 230},
    {5450, &TRuleLoRa::StartBit, CellKind::Text, Cyan, 70},
    {5451, &TRuleLoRa::NumBits, CellKind::Text, Cyan, 90},
    {5452, &TRuleLoRa::PosBit, CellKind::Text, Pink, 80},
    {5453, &TRuleLoRa::Mnemonic, CellKind::Text, White, 310},
}};

inline constexpr std::array<GridColumn<TRuleLoRa>, 11> DownlinkColumns = {{
    {5464, {}, CellKind::RowNumber, White, 40},
    {5465, &TRuleLoRa::Enable, CellKind::CheckBox, Orange, 50},
    {5466, &TRuleLoRa::Port, CellKind::Text, Yellow, 70},
    {5467, &TRuleLoRa::StartBit, CellKind::Text, Cyan, 70},
    {5468, &TRuleLoRa::NumBits, CellKind::Text, Cyan, 90},
    {5469, &TRuleLoRa::OnChange, CellKind::CheckBox, Green, 68},
    {5470, &TRuleLoRa::OnCMD, CellKind::CheckBox, Green, 52},
    {5471, &TRuleLoRa::OnTimer, CellKind::CheckBox, Green, 60},
    {5472, &TRuleLoRa::Time, CellKind::Text, Green, 80},
    {5473, &TRuleLoRa::PosBit, CellKind::Text, Pink, 80},
    {5474, &TRuleLoRa::Mnemonic, CellKind::Text, White, 450},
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
