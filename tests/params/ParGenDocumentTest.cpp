#include "params/ParGenDocument.h"

#include "support/CaseName.h"
#include "support/FailureText.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace velloran {
namespace {

const std::filesystem::path Data = VELLORAN_TEST_DATA;

class ParGenFile : public ::testing::Test {
protected:
    std::filesystem::path loadAndSave(const std::filesystem::path& source) {
        const auto loaded = loadParGen(source);
        EXPECT_FALSE(loaded.parseError);
        const auto written = dir.path() / "ParGen.xml";
        EXPECT_TRUE(saveParGen(loaded.record, written).ok());
        return written;
    }
    test::TempDir dir;
};

TEST_F(ParGenFile, MissingFileGivesTheDefaultsTable) {
    const auto written = loadAndSave(dir.path() / "absent.xml");
    EXPECT_EQ(test::readFile(written), test::readFile(Data / "defaults.expected"));
}

TEST_F(ParGenFile, FirstNodeThatIsACommentIsTakenAsTheRootSoEveryFieldIsDefault) {
    EXPECT_EQ(test::readFile(loadAndSave(Data / "comment_first.xml")),
              test::readFile(Data / "defaults.expected"));
}

TEST_F(ParGenFile, EveryElementIsReadWhereverItStandsAndWrittenInTableOrder) {
    // full.xml: declaration, comments, elements reversed, a duplicate, an unknown element
    EXPECT_EQ(test::readFile(loadAndSave(Data / "full.xml")), test::readFile(Data / "full.expected"));
}

TEST_F(ParGenFile, MalformedFileReportsWhereAndGivesTheDefaults) {
    const auto loaded = loadParGen(Data / "malformed.xml");
    ASSERT_TRUE(loaded.parseError);
    // the third line's end tag lacks its ">", which the parser notices on line 4
    EXPECT_NE(test::englishText(*loaded.parseError).find(", line 4, column "), std::string::npos);
    EXPECT_NE(test::englishText(*loaded.parseError).find("malformed.xml"), std::string::npos);
    EXPECT_EQ(loaded.record.Ethernet_IP1, "192");
}

struct ElementCase {
    const char* name;
    std::string body; // children of Par_Gen
    std::vector<std::pair<std::string, std::string>> written;
};

class ParGenElementLoad : public ::testing::TestWithParam<ElementCase> {};

TEST_P(ParGenElementLoad, WritesBackWhatTheEncodingMakesOfIt) {
    test::TempDir dir;
    std::ofstream(dir.path() / "in.xml") << "<Par_Gen>" << GetParam().body << "</Par_Gen>";
    const auto loaded = loadParGen(dir.path() / "in.xml");
    ASSERT_TRUE(saveParGen(loaded.record, dir.path() / "out.xml").ok());
    pugi::xml_document saved;
    ASSERT_TRUE(saved.load_file((dir.path() / "out.xml").c_str(),
                                pugi::parse_default | pugi::parse_ws_pcdata_single));
    for (const auto& [element, text] : GetParam().written) {
        const auto root = saved.document_element();
        EXPECT_EQ(std::distance(root.children(element.c_str()).begin(), root.children(element.c_str()).end()),
                  1);
        EXPECT_EQ(root.child(element.c_str()).text().as_string(), text) << element;
    }
}

const std::string Us915First = "0  -\tLoRa: SF10/125kHz 980 [bit/s]";
const std::string Eu868First = "0 -\tLoRa: SF12/125kHz 250 [bit/s]";
const std::string Abp = "Activation by Personalization [ABP]";

INSTANTIATE_TEST_SUITE_P(
    Cases, ParGenElementLoad,
    ::testing::Values(
        ElementCase{
            "FlagExactlyOne", "<Eth_Conn_DHCP_Cable>1</Eth_Conn_DHCP_Cable>", {{"Eth_Conn_DHCP_Cable", "1"}}},
        ElementCase{
            "FlagBlankOne", "<Eth_Conn_DHCP_Cable> 1</Eth_Conn_DHCP_Cable>", {{"Eth_Conn_DHCP_Cable", "0"}}},
        ElementCase{"FlagTrue", "<Ethernet_EN_GAT>true</Ethernet_EN_GAT>", {{"Ethernet_EN_GAT", "0"}}},
        ElementCase{"FlagZeroClearsDefaultOn",
                    "<MODBUS_SLAVE_READ_INPUT_REGISTER>0</MODBUS_SLAVE_READ_INPUT_REGISTER>",
                    {{"MODBUS_SLAVE_READ_INPUT_REGISTER", "0"}}},
        ElementCase{
            "WiFiDhcpNeverRead", "<Eth_Conn_DHCP_WiFi>1</Eth_Conn_DHCP_WiFi>", {{"Eth_Conn_DHCP_WiFi", "0"}}},
        ElementCase{"TextKeptUnchecked",
                    "<Eth_Conn_Device_Name> a name longer than thirty-one characters </Eth_Conn_Device_Name>"
                    "<LoRaWAN_Diagostic_Position>abc</LoRaWAN_Diagostic_Position>",
                    {{"Eth_Conn_Device_Name", " a name longer than thirty-one characters "},
                     {"LoRaWAN_Diagostic_Position", "abc"}}},
        ElementCase{"EmptyElementIsEmptyText", "<Ethernet_IP1></Ethernet_IP1>", {{"Ethernet_IP1", ""}}},
        ElementCase{
            "NestedContentGivesDefault", "<Ethernet_IP1><b>10</b></Ethernet_IP1>", {{"Ethernet_IP1", "192"}}},
        ElementCase{"CommentInsideGivesDefault",
                    "<Ethernet_IP1>1<!--x-->0</Ethernet_IP1>",
                    {{"Ethernet_IP1", "192"}}},
        ElementCase{"FirstOfTwoWins",
                    "<Ethernet_IP1>10</Ethernet_IP1><Ethernet_IP1>11</Ethernet_IP1>",
                    {{"Ethernet_IP1", "10"}}},
        ElementCase{"NamesAreCaseSensitive", "<ethernet_ip1>10</ethernet_ip1>", {{"Ethernet_IP1", "192"}}},
        ElementCase{"MissingIdDevice", "", {{"MODBUS_SLAVE_IDDEVICE", "10"}}},
        ElementCase{"BaudRateNotANumber",
                    "<MODBUS_SLAVE_BAUDRATE>abc</MODBUS_SLAVE_BAUDRATE>",
                    {{"MODBUS_SLAVE_BAUDRATE", "7"}}},
        ElementCase{"BaudRateOutsideList",
                    "<MODBUS_SLAVE_BAUDRATE>9</MODBUS_SLAVE_BAUDRATE>",
                    {{"MODBUS_SLAVE_BAUDRATE", "-1"}}},
        ElementCase{"ParityNegative",
                    "<MODBUS_SLAVE_PARITY>-3</MODBUS_SLAVE_PARITY>",
                    {{"MODBUS_SLAVE_PARITY", "-1"}}},
        ElementCase{
            "SerialLastItem", "<MODBUS_SLAVE_SERIAL>1</MODBUS_SLAVE_SERIAL>", {{"MODBUS_SLAVE_SERIAL", "1"}}},
        ElementCase{
            "BandLowerCase",
            "<LoRaWAN_RF_Band>as923</LoRaWAN_RF_Band>",
            {{"LoRaWAN_RF_Band", "AS923"}, {"LoRaWAN_DataRate", ""}, {"LoRaWAN_RX2_Datarate", "SF12BW125"}}},
        ElementCase{"BandWithBlankAround",
                    "<LoRaWAN_RF_Band> EU868</LoRaWAN_RF_Band>",
                    {{"LoRaWAN_RF_Band", ""}, {"LoRaWAN_DataRate", ""}, {"LoRaWAN_RX2_Datarate", ""}}},
        ElementCase{
            "BandWithBlankInside", "<LoRaWAN_RF_Band>EU 868</LoRaWAN_RF_Band>", {{"LoRaWAN_RF_Band", ""}}},
        ElementCase{"ModeEndNodeWrittenAsGateway",
                    "<LoRaWAN_Mode>End Node</LoRaWAN_Mode>",
                    {{"LoRaWAN_Mode", "Gateway"}}},
        ElementCase{"KR920HasNoDataRates",
                    "<LoRaWAN_RF_Band>KR920</LoRaWAN_RF_Band><LoRaWAN_DataRate>" + Eu868First +
                        "</LoRaWAN_DataRate>",
                    {{"LoRaWAN_DataRate", ""}, {"LoRaWAN_RX2_Datarate", "SF12BW125"}}},
        ElementCase{"DataRateOfAnotherBandIsDropped",
                    "<LoRaWAN_RF_Band>EU868</LoRaWAN_RF_Band>"
                    "<LoRaWAN_DataRate>10 - LoRa: SF10/500kHz 3900 [bit/s]</LoRaWAN_DataRate>",
                    {{"LoRaWAN_DataRate", ""}}},
        ElementCase{"DataRateStoredBeforeItsBandSurvives",
                    "<LoRaWAN_DataRate>13 - lora: sf7/500KHZ 21900 [BIT/S]</LoRaWAN_DataRate>"
                    "<LoRaWAN_RF_Band>US915</LoRaWAN_RF_Band>",
                    {{"LoRaWAN_DataRate", "13 - LoRa: SF7/500kHz 21900 [bit/s]"}}},
        ElementCase{"DataRateWithoutItsTabIsDropped",
                    "<LoRaWAN_RF_Band>EU868</LoRaWAN_RF_Band>"
                    "<LoRaWAN_DataRate>3 - LoRa: SF9/125kHz 1760 [bit/s]</LoRaWAN_DataRate>",
                    {{"LoRaWAN_DataRate", ""}}},
        ElementCase{"MissingDataRatesTakeTheBandsFirstItems",
                    "<LoRaWAN_RF_Band>US915</LoRaWAN_RF_Band>",
                    {{"LoRaWAN_DataRate", Us915First}, {"LoRaWAN_RX2_Datarate", "SF12BW500"}}},
        ElementCase{
            "Rx2OfAnotherBandIsDropped",
            "<LoRaWAN_RF_Band>EU868</LoRaWAN_RF_Band><LoRaWAN_RX2_Datarate>SF7BW500</LoRaWAN_RX2_Datarate>",
            {{"LoRaWAN_RX2_Datarate", ""}}},
        ElementCase{"Rx2LastItemOfEU868",
                    "<LoRaWAN_RX2_Datarate>sf7bw250</LoRaWAN_RX2_Datarate>",
                    {{"LoRaWAN_RX2_Datarate", "SF7BW250"}}},
        ElementCase{"SubBandOutsideList",
                    "<LoRaWAN_Frequency_Sub_Band>9</LoRaWAN_Frequency_Sub_Band>",
                    {{"LoRaWAN_Frequency_Sub_Band", ""}}},
        ElementCase{"NetworkTypeEmpty",
                    "<LoRaWAN_Network_Type></LoRaWAN_Network_Type>",
                    {{"LoRaWAN_Network_Type", ""}}},
        ElementCase{"ClassUnmatched", "<LoRaWAN_Class>D</LoRaWAN_Class>", {{"LoRaWAN_Class", ""}}},
        ElementCase{"ActivationMatchedIgnoringCase",
                    "<LoRaWAN_Activation_Method>over-the-air activation [otaa]</LoRaWAN_Activation_Method>",
                    {{"LoRaWAN_Activation_Method", "Over-the-Air Activation [OTAA]"}}},
        ElementCase{"ActivationUnmatchedKeepsABP",
                    "<LoRaWAN_Activation_Method>OTAA</LoRaWAN_Activation_Method>",
                    {{"LoRaWAN_Activation_Method", Abp}}}),
    test::CaseName{});

} // namespace
} // namespace velloran
