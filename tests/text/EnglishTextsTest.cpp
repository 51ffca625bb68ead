#include "support/CaseName.h"
#include "text/MessageCatalogue.h"
#include "text/Messages.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <string>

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
        TextCase{"StepFour", msg::MainStep4, "Step 4"},
        TextCase{"OpenedLabelTrailingBlank", msg::MainOpenedConfiguration,
                 "Opened Configuration of the Converter : "},
        TextCase{"UpdateLink", msg::MainNewVersionLink, "New Version Available. Click Here for more Details"},
        TextCase{"NewDialogTitle", msg::NewProjectTitle, "Create New Configuration"},
        TextCase{"NameExistsError", msg::NewProjectFolderExists,
                 "Error! Name project is not valid because directory already exists"},
        TextCase{"OpenListLabelMisspelt", msg::OpenProjectListCaption, "List of Avaliable Configurations"},
        TextCase{"SelectedLanguageTrailingBlank", msg::OptionsSelectedLanguage, "Selected Language : "},
        TextCase{"PageTrailingBlank", msg::OptionsPage, "Page "},
        TextCase{"QuestionStart", msg::OptionsLanguageQuestionStart,
                 "Do you want to change the Language from "},
        TextCase{"QuestionMiddleBlanks", msg::OptionsLanguageQuestionMiddle, " to "},
        TextCase{"QuestionEnd", msg::OptionsLanguageQuestionEnd, "?"},
        TextCase{"CommunicationTitle", msg::CommunicationTitle, "Set Communication"},
        TextCase{"CommunicationDescription", msg::CommunicationDescription, "Set Communication Setting"},
        TextCase{"StopBitsHint", msg::StopBitsHint,
                 "Select Stop Bits to use in serial, the two stop bits can used only with None Parity"},
        TextCase{"PrimaryDnsError", msg::PrimaryDns1OutOfRange,
                 "Error Primary DNS!! DNS 1 must be between 0 and 255"},
        TextCase{"GatewayByteError", msg::GatewayIp4OutOfRange,
                 "Error Ethernet!! GATEWAY IP 4 must be between 0 and 255"},
        TextCase{"CancelQuestion", msg::ExitWithoutSavingQuestion,
                 "Do you want to exit without saving changes?"},
        TextCase{"HiddenDeviceType", msg::DeviceTypeCableMobile, "Ethernet Cable + Mobile Connection"},
        TextCase{"DiagnosticHintBrackets", msg::DiagnosticPositionHint,
                 "Insert the Starting address of Diagnostic [0..1536]"},
        TextCase{"DiagnosticErrorPlaceholder", msg::DiagnosticPositionOutOfRange,
                 "Error LoRaWAN!! Diagnostic Position must be between 0 and %d"},
        TextCase{"SubBandHintMisspelt", msg::SubBandHint, "Select the Frequency Sub-Band og LoRaWAN"},
        TextCase{"PasteWithoutCopy", msg::NothingCopied, "Error!!! Copy a valid row before Paste it"},
        TextCase{"UpdateWindowTitle", msg::UpdateTitle, "Update Device by Ethernet (UDP)"},
        TextCase{"UpdateReadBackHint", msg::UpdateReadBackHint,
                 "Enable or disable the possibility to read back the Firmware/Configuration"},
        TextCase{"DeviceNotFound", msg::DeviceNotFound, "Device Not Found!"},
        TextCase{"DeleteDeviceRow", msg::DeleteDeviceRowQuestion,
                 "Are you sure to delete the Row number %d in Devices List Grid?"},
        TextCase{"GatewayWindowTitle", msg::GatewayTitle, "LoRaWAN Gateway Access"},
        TextCase{"DownlinkTimeColumn", msg::DownlinkTimeColumn, "Time (ms)"},
        TextCase{"DeviceEuiCharactersMisspelt", msg::DeviceEuiNotHex,
                 "Error Device %d!! Device EUI must have only valid chatacter (0..9 and A..F)"},
        TextCase{"LastBelowLimit", msg::UplinkStartTestNotNumber,
                 "Error Device %d, UpLink Rule %d!! Start Test must be a valid numeric value"},
        TextCase{"FirstAboveLimit", msg::UplinkLenTestNotNumber,
                 "Error Device %d, UpLink Rule %d!! Len Test must be a valid numeric value"},
        TextCase{"FourPlaceholders", msg::UplinkValueTestBytes,
                 "Error Device %d, UpLink Rule %d!! Value Test must have %d bytes (%d characters)"},
        TextCase{"UplinkSumMinorOf", msg::UplinkPastDataArea,
                 "Error Device %d, UpLink Rule %d!! Position Byte plus Number Bytes must be minor of %d"},
        TextCase{"DownlinkTime", msg::DownlinkTimeOutOfRange,
                 "Error Device %d, DownLink Rule %d!! Time must be between 0 and 100000000 milliseconds"},
        TextCase{"DeviceAddressCharacters", msg::DevAddNotHex,
                 "Error Device %d!! Device Address must have only valid chatacter (0..9 and A..F)"},
        TextCase{"RxColumnTitle", msg::DeviceRx2DatarateColumn, "RX2 Datarate"}),
    test::CaseName{});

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
