#include "common/MessageNumbers.h"
#include "support/CaseName.h"
#include "text/Messages.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <string>
#include <utility>
#include <vector>

namespace velloran {
namespace {

// Built-in English texts, compared with their literal wording: blanks at either end, the
// misspellings the user sees, "%d" placeholders and the entries above the language-file limit.
struct TextCase {
    const char* name;
    int entry;
    std::string text;
};

class EnglishText : public ::testing::TestWithParam<TextCase> {};

TEST_P(EnglishText, IsTheBuiltInText) {
    const Messages messages;
    EXPECT_EQ(messages[GetParam().entry], GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, EnglishText,
    ::testing::Values(
        TextCase{"StepFour", 4, "Step 4"},
        TextCase{"OpenedLabelTrailingBlank", 11, "Opened Configuration of the Converter : "},
        TextCase{"UpdateLink", 19, "New Version Available. Click Here for more Details"},
        TextCase{"NewDialogTitle", 100, "Create New Configuration"},
        TextCase{"NameExistsError", 106, "Error! Name project is not valid because directory already exists"},
        TextCase{"OpenListLabelMisspelt", 202, "List of Avaliable Configurations"},
        TextCase{"SelectedLanguageTrailingBlank", 304, "Selected Language : "},
        TextCase{"PageTrailingBlank", 305, "Page "},
        TextCase{"QuestionStart", 316, "Do you want to change the Language from "},
        TextCase{"QuestionMiddleBlanks", 317, " to "}, TextCase{"QuestionEnd", 318, "?"},
        TextCase{"CommunicationTitle", 400, "Set Communication"},
        TextCase{"CommunicationDescription", 401, "Set Communication Setting"},
        TextCase{"StopBitsHint", 476,
                 "Select Stop Bits to use in serial, the two stop bits can used only with None Parity"},
        TextCase{"PrimaryDnsError", 1051, "Error Primary DNS!! DNS 1 must be between 0 and 255"},
        TextCase{"GatewayByteError", 1153, "Error Ethernet!! GATEWAY IP 4 must be between 0 and 255"},
        TextCase{"CancelQuestion", 1336, "Do you want to exit without saving changes?"},
        TextCase{"HiddenDeviceType", 1348, "Ethernet Cable + Mobile Connection"},
        TextCase{"DiagnosticHintBrackets", 1407, "Insert the Starting address of Diagnostic [0..1536]"},
        TextCase{"DiagnosticErrorPlaceholder", 1408,
                 "Error LoRaWAN!! Diagnostic Position must be between 0 and %d"},
        TextCase{"SubBandHintMisspelt", 1412, "Select the Frequency Sub-Band og LoRaWAN"},
        TextCase{"PasteWithoutCopy", 1502, "Error!!! Copy a valid row before Paste it"},
        TextCase{"UpdateWindowTitle", 1602, "Update Device by Ethernet (UDP)"},
        TextCase{"UpdateReadBackHint", 1633,
                 "Enable or disable the possibility to read back the Firmware/Configuration"},
        TextCase{"DeviceNotFound", 1636, "Device Not Found!"},
        TextCase{"DeleteDeviceRow", 3346, "Are you sure to delete the Row number %d in Devices List Grid?"},
        TextCase{"GatewayWindowTitle", 5400, "LoRaWAN Gateway Access"},
        TextCase{"DownlinkTimeColumn", 5472, "Time (ms)"},
        TextCase{"DeviceEuiCharactersMisspelt", 5486,
                 "Error Device %d!! Device EUI must have only valid chatacter (0..9 and A..F)"},
        TextCase{"LastBelowLimit", 5499,
                 "Error Device %d, UpLink Rule %d!! Start Test must be a valid numeric value"},
        TextCase{"FirstAboveLimit", 5500,
                 "Error Device %d, UpLink Rule %d!! Len Test must be a valid numeric value"},
        TextCase{"FourPlaceholders", 5501,
                 "Error Device %d, UpLink Rule %d!! Value Test must have %d bytes (%d characters)"},
        TextCase{"UplinkSumMinorOf", 5507,
                 "Error Device %d, UpLink Rule %d!! Position Byte plus Number Bytes must be minor of %d"},
        TextCase{"DownlinkTime", 5511,
                 "Error Device %d, DownLink Rule %d!! Time must be between 0 and 100000000 milliseconds"},
        TextCase{"DeviceAddressCharacters", 5514,
                 "Error Device %d!! Device Address must have only valid chatacter (0..9 and A..F)"},
        TextCase{"RxColumnTitle", 5515, "RX2 Datarate"}),
    test::CaseName{});

// Every entry a window of the system shows has a text of its own, not the blank of unused numbers.
struct BlockCase {
    const char* name;
    std::vector<std::pair<int, int>> ranges; // first and last entry, both included
};

class EnglishBlock : public ::testing::TestWithParam<BlockCase> {};

TEST_P(EnglishBlock, EveryUsedEntryHasAText) {
    const Messages messages;
    for (const auto& [first, last] : GetParam().ranges)
        for (int n = first; n <= last; ++n)
            EXPECT_NE(messages[n], " ") << "entry " << n;
}

// One row per window or area; a new area adds its row.
const BlockCase Blocks[] = {
    BlockCase{"MainWindow", {{0, 4}, {9, 26}}},
    BlockCase{"NewConfiguration", {{100, 110}}},
    BlockCase{"OpenConfiguration", {{200, 207}}},
    BlockCase{"SoftwareOptions", {{300, 321}}},
    BlockCase{"CommunicationWindow",
              {{400, 441},
               {468, 480},
               {1336, 1338},
               {1346, 1348},
               {1369, 1369},
               {1374, 1375},
               {1406, 1407},
               {1409, 1412}}},
    BlockCase{"CommunicationChecks", {{1051, 1058}, {1063, 1064}, {1142, 1153}, {1396, 1397}, {1408, 1408}}},
    BlockCase{"RowClipboard", {{1500, 1502}}},
    BlockCase{"UpdateWindow", {{1602, 1603}, {1606, 1606}, {1614, 1624}, {1632, 1637}}},
    BlockCase{"RowDeletion", {{3346, 3348}}},
    BlockCase{"GatewayWindow", {{5400, 5430}, {5443, 5453}, {5464, 5474}, {5515, 5516}}},
    BlockCase{"GatewayChecks", {{5485, 5514}}},
    BlockCase{"FilesAndCompiler", {{2000, 2004}, {2007, 2011}, {2050, 2066}}},
    BlockCase{"GatewayDocumentAndEditor", {{2200, 2207}, {2210, 2215}}},
    BlockCase{"DeviceUpdate", {{2300, 2308}}},
    BlockCase{"ListsAndMap", {{2600, 2607}, {2610, 2611}, {2613, 2623}, {2630, 2643}, {2650, 2671}}},
    BlockCase{"NetworkServer", {{2500, 2503}, {2512, 2512}, {2520, 2527}}},
    BlockCase{"DocumentValues", {{2700, 2709}}},
    BlockCase{"OptionsAndVersionCheck", {{2400, 2400}}},
    BlockCase{"Reliability", {{2100, 2105}, {2110, 2115}, {2120, 2121}}},
};

INSTANTIATE_TEST_SUITE_P(Windows, EnglishBlock, ::testing::ValuesIn(Blocks), test::CaseName{});

// A document that is not well-formed is reported with pugixml's reason, one entry per parse status.
TEST(EnglishTexts, ParseStatusEntriesEndWithPugixmlsReason) {
    const Messages messages;
    for (int status = 0; status <= msg::XmlStatusLast - msg::XmlStatusFirst; ++status) {
        pugi::xml_parse_result result;
        result.status = static_cast<pugi::xml_parse_status>(status);
        EXPECT_EQ(messages[msg::XmlStatusFirst + status],
                  std::string("%s, line %d, column %d: ") + result.description());
    }
}

TEST(EnglishTexts, NoEntryIsEmpty) {
    const Messages messages;
    for (int n = 0; n < Messages::Count; ++n)
        ASSERT_FALSE(messages[n].empty()) << "entry " << n;
}

} // namespace
} // namespace velloran
