#include "CompileProject.h"
#include "Documents.h"
#include "compiler/Bank1Layout.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>

namespace velloran::compiler {
namespace {

using test::bytes;
using test::compiledImages;
using test::le;
using test::parGen;

std::string withChecksum(std::string image) {
    const std::uint32_t sum =
        std::accumulate(image.begin(), image.begin() + 2044, std::uint32_t{0},
                        [](std::uint32_t total, char c) { return total + static_cast<unsigned char>(c); });
    image.replace(2044, 4, le(sum, 4));
    return image;
}

// The record a parameter document without elements gives, from the image's layout by hand.
std::string defaultBank1() {
    std::string image(2048, '\0');
    image.replace(0x000, 4, le(250000, 4));
    image.replace(0x004, 4, le(250000, 4));
    image.replace(0x00C, 4, le(9600, 4));
    image.replace(0x018, 4, le(10, 4));
    image.replace(0x028, 4, bytes({192, 168, 0, 10}));
    image.replace(0x02C, 4, bytes({255, 255, 255, 0}));
    image.replace(0x030, 4, bytes({255, 255, 255, 255}));
    image.replace(0x034, 2, le(10000, 2));
    image.replace(0x036, 2, le(10001, 2));
    image.replace(0x038, 2, le(10001, 2));
    image.replace(0x190, 4, le(115200, 4));
    image.replace(0x1B4, 8, std::string(8, '\x08'));
    image.replace(0x66C, 5, "1.002");
    image.replace(0x674, 4, bytes({0x00, 0x00, 0x08, 0x00}));
    return withChecksum(image);
}

// Compares field by field so that a difference names its field.
void expectSameRecord(const std::string& actual, const std::string& expected) {
    ASSERT_EQ(actual.size(), Bank1Size);
    for (const ImageField& field : Bank1Layout)
        EXPECT_EQ(actual.substr(field.offset, field.width), expected.substr(field.offset, field.width))
            << field.name << " at " << field.offset;
}

struct EmptyCase {
    const char* name;
    std::optional<std::string> parGen;
};

class NoParameters : public ::testing::TestWithParam<EmptyCase> {};

TEST_P(NoParameters, GiveTheReaderDefaultsForEveryValue) {
    expectSameRecord(compiledImages({GetParam().parGen, std::nullopt}).bank1, defaultBank1());
}

TEST_P(NoParameters, CompileBank2AsAnEmptyParameterDocument) {
    EXPECT_EQ(compiledImages({GetParam().parGen, std::nullopt}).bank2,
              compiledImages({"<Par_Gen/>", std::nullopt}).bank2);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NoParameters,
    ::testing::Values(EmptyCase{"NoDocument", std::nullopt}, EmptyCase{"EmptyRoot", "<Par_Gen/>"},
                      EmptyCase{"CommentFirstIsTheRoot",
                                "<!--x--><Par_Gen><Ethernet_IP1>1</Ethernet_IP1></Par_Gen>"}),
    test::CaseName{});

struct ElementCase {
    const char* name;
    std::string elements;
    std::uint32_t offset;
    std::string expected;
    std::uint32_t secondOffset = 0; // the DNS servers change together
    std::string secondExpected = {};
};

class ParameterElement : public ::testing::TestWithParam<ElementCase> {};

TEST_P(ParameterElement, ChangesOnlyItsBytesAndTheChecksum) {
    std::string expected = defaultBank1();
    expected.replace(GetParam().offset, GetParam().expected.size(), GetParam().expected);
    expected.replace(GetParam().secondOffset, GetParam().secondExpected.size(), GetParam().secondExpected);
    expectSameRecord(compiledImages({parGen(GetParam().elements), std::nullopt}).bank1,
                     withChecksum(expected));
}

const std::string Name40 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcd";

INSTANTIATE_TEST_SUITE_P(
    Cases, ParameterElement,
    ::testing::Values(
        ElementCase{
            "IpAddress",
            "<Ethernet_IP1>10</Ethernet_IP1><Ethernet_IP2>1</Ethernet_IP2><Ethernet_IP3>2</Ethernet_IP3>"
            "<Ethernet_IP4>3</Ethernet_IP4>",
            0x028, bytes({10, 1, 2, 3})},
        ElementCase{"GatewayNotEnabled",
                    "<Ethernet_GAT1>10</Ethernet_GAT1><Ethernet_EN_GAT>0</Ethernet_EN_GAT>", 0x030,
                    bytes({255, 255, 255, 255})},
        ElementCase{"GatewayEnabled", "<Ethernet_GAT1>10</Ethernet_GAT1><Ethernet_EN_GAT>1</Ethernet_EN_GAT>",
                    0x030, bytes({10, 168, 0, 1})},
        ElementCase{"DnsOff", "<Eth_Conn_Primary_DNS1>1</Eth_Conn_Primary_DNS1>", 0x58C, bytes({0, 0, 0, 0})},
        ElementCase{"DnsOnDefaults", "<Eth_Conn_Enable_DNS>1</Eth_Conn_Enable_DNS>", 0x58C,
                    bytes({8, 8, 8, 8}), 0x53C, bytes({8, 8, 4, 4})},
        ElementCase{
            "DnsOnValues",
            "<Eth_Conn_Enable_DNS>1</Eth_Conn_Enable_DNS><Eth_Conn_Secondary_DNS1>1</Eth_Conn_Secondary_DNS1>"
            "<Eth_Conn_Secondary_DNS4>9</Eth_Conn_Secondary_DNS4><Eth_Conn_Primary_DNS2>7</"
            "Eth_Conn_Primary_DNS2>",
            0x53C, bytes({1, 8, 4, 9}), 0x58C, bytes({8, 7, 8, 8})},
        ElementCase{"DhcpCable", "<Eth_Conn_DHCP_Cable>1</Eth_Conn_DHCP_Cable>", 0x4E8, bytes({1, 0})},
        ElementCase{"DhcpCableOnlyExactlyOne", "<Eth_Conn_DHCP_Cable>true</Eth_Conn_DHCP_Cable>", 0x4E8,
                    bytes({0, 0})},
        ElementCase{"DeviceNameOf31Characters",
                    "<Eth_Conn_Device_Name>" + Name40.substr(0, 31) + "</Eth_Conn_Device_Name>", 0x514,
                    Name40.substr(0, 31) + '\0'},
        ElementCase{"DeviceNameLowBytes", "<Eth_Conn_Device_Name>Caf\xC3\xA9</Eth_Conn_Device_Name>", 0x514,
                    bytes({'C', 'a', 'f', 0xE9, 0})},
        ElementCase{"SerialRs232", "<MODBUS_SLAVE_SERIAL>0</MODBUS_SLAVE_SERIAL>", 0x061, bytes({0x01})},
        ElementCase{"SerialRs485", "<MODBUS_SLAVE_SERIAL>1</MODBUS_SLAVE_SERIAL>", 0x061, bytes({0x00})},
        ElementCase{"NoInputRegisters",
                    "<MODBUS_SLAVE_SERIAL>0</MODBUS_SLAVE_SERIAL>"
                    "<MODBUS_SLAVE_READ_INPUT_REGISTER>0</MODBUS_SLAVE_READ_INPUT_REGISTER>",
                    0x061, bytes({0x41})},
        ElementCase{"Baud1200", "<MODBUS_SLAVE_BAUDRATE>0</MODBUS_SLAVE_BAUDRATE>", 0x190, le(1200, 4)},
        ElementCase{"Baud9600", "<MODBUS_SLAVE_BAUDRATE>3</MODBUS_SLAVE_BAUDRATE>", 0x190,
                    bytes({0x80, 0x25, 0, 0})},
        ElementCase{"ParityEven", "<MODBUS_SLAVE_PARITY>2</MODBUS_SLAVE_PARITY>", 0x1A8, bytes({2})},
        ElementCase{"StopBitsOneIsCodeTwo", "<MODBUS_SLAVE_STOPBITS>1</MODBUS_SLAVE_STOPBITS>", 0x1AE,
                    bytes({2})},
        ElementCase{"SlaveId", "<MODBUS_SLAVE_IDDEVICE>247</MODBUS_SLAVE_IDDEVICE>", 0x018, le(247, 4)},
        ElementCase{"LoRaWANValuesStayOutOfBank1",
                    "<LoRaWAN_RF_Band>US915</LoRaWAN_RF_Band><LoRaWAN_Mode>End Node</LoRaWAN_Mode>", 0, ""}),
    test::CaseName{});

TEST(Bank1, ChecksumCoversTheVersionTextAndTheLoadAddress) {
    const std::string image =
        compiledImages({parGen("<Eth_Conn_Device_Name>converter</Eth_Conn_Device_Name>"), std::nullopt})
            .bank1;
    ASSERT_EQ(image.size(), 2048u);
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < 2044; ++i)
        sum += static_cast<unsigned char>(image[i]);
    EXPECT_EQ(test::readLe(image, 2044, 4), sum);
    EXPECT_EQ(image.substr(0x674, 4), bytes({0x00, 0x00, 0x08, 0x00}));
    EXPECT_EQ(image.substr(0x66C, 8), std::string("1.002\0\0\0", 8));
}

struct HeaderCase {
    const char* name;
    std::string elements;
    std::uint32_t offset;
    std::string expected;
};

class ParametersInBank2Header : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(ParametersInBank2Header, GiveTheHeaderField) {
    const std::string bank2 = compiledImages({parGen(GetParam().elements), std::nullopt}).bank2;
    EXPECT_EQ(bank2.substr(GetParam().offset, GetParam().expected.size()), GetParam().expected);
}

const std::string EndNode = "<LoRaWAN_Mode>end node</LoRaWAN_Mode>";

INSTANTIATE_TEST_SUITE_P(
    Cases, ParametersInBank2Header,
    ::testing::Values(
        HeaderCase{"GatewayMode", "", 20, le(0x1111, 4)},
        HeaderCase{"EndNodeModeInAnyCase", EndNode, 20, le(0x2100, 4)},
        HeaderCase{"EndNodeNeedsTheBlank", "<LoRaWAN_Mode>ENDNODE</LoRaWAN_Mode>", 20, le(0x1111, 4)},
        HeaderCase{"BandUs915", "<LoRaWAN_RF_Band>US915</LoRaWAN_RF_Band>", 24, bytes({1})},
        HeaderCase{"BandAs923", "<LoRaWAN_RF_Band>AS923</LoRaWAN_RF_Band>", 24, bytes({3})},
        HeaderCase{"DataRateEu868", "<LoRaWAN_RX2_Datarate>SF7BW250</LoRaWAN_RX2_Datarate>", 25, bytes({6})},
        HeaderCase{
            "DataRateUs915",
            "<LoRaWAN_RF_Band>US915</LoRaWAN_RF_Band><LoRaWAN_RX2_Datarate>SF8BW500</LoRaWAN_RX2_Datarate>",
            25, bytes({12})},
        HeaderCase{"AdaptiveOnlyInEndNode", "<LoRaWAN_Adaptive_DataRate>1</LoRaWAN_Adaptive_DataRate>", 26,
                   bytes({0})},
        HeaderCase{"AdaptiveEndNode", EndNode + "<LoRaWAN_Adaptive_DataRate>1</LoRaWAN_Adaptive_DataRate>",
                   26, bytes({1})},
        HeaderCase{"ConfirmedOnlyInEndNode",
                   "<LoRaWAN_Transmission_Type>Confirmed</LoRaWAN_Transmission_Type>", 27, bytes({0})},
        HeaderCase{"ConfirmedEndNode",
                   EndNode + "<LoRaWAN_Transmission_Type>Confirmed</LoRaWAN_Transmission_Type>", 27,
                   bytes({1})},
        HeaderCase{"DiagnosticPosition", "<LoRaWAN_Diagostic_Position>1000</LoRaWAN_Diagostic_Position>", 28,
                   le(1000, 4)},
        HeaderCase{"SubBandDefault", "", 32, bytes({1})},
        HeaderCase{"SubBand", "<LoRaWAN_Frequency_Sub_Band>3</LoRaWAN_Frequency_Sub_Band>", 32, bytes({3})}),
    test::CaseName{});

} // namespace
} // namespace velloran::compiler
