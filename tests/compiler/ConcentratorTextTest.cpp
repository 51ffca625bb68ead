#include "compiler/ConcentratorText.h"

#include "CompileProject.h"
#include "Documents.h"
#include "compiler/Banks.h"
#include "compiler/RadioBand.h"
#include "support/CaseName.h"
#include "support/FailureText.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace velloran::compiler {
namespace {

using test::parGen;

std::vector<std::string> textOf(const std::string& elements) {
    const test::TempDir dir;
    dir.write("ParGen.xml", parGen(elements));
    auto lines = Configuration_Text(dir.path());
    EXPECT_TRUE(lines.ok()) << test::englishText(lines.error());
    return lines.ok() ? lines.value() : std::vector<std::string>{};
}

std::string bandElements(std::string_view band, int subBand = 1) {
    return "<LoRaWAN_RF_Band>" + std::string(band) + "</LoRaWAN_RF_Band><LoRaWAN_Frequency_Sub_Band>" +
           std::to_string(subBand) + "</LoRaWAN_Frequency_Sub_Band>";
}

// The packet forwarder's reading: C comments removed, the rest JSON.
nlohmann::json parsedConfiguration(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + '\n';
    for (auto start = text.find("/*"); start != std::string::npos; start = text.find("/*", start))
        text.erase(start, text.find("*/", start) + 2 - start);
    return nlohmann::json::parse(text);
}

std::ptrdiff_t position(const std::vector<std::string>& lines, std::string_view line) {
    return std::find(lines.begin(), lines.end(), line) - lines.begin();
}

struct BandCase {
    const char* name;
    std::string band;
    int subBand;
    std::size_t lines;
    const char* gatewayId;
    std::optional<long> radio0;
    std::optional<long> radio1;
};

class BandText : public ::testing::TestWithParam<BandCase> {};

TEST_P(BandText, HasTheBandsLinesAndParsesAsJson) {
    const auto lines = textOf(bandElements(GetParam().band, GetParam().subBand));
    EXPECT_EQ(lines.size(), GetParam().lines);
    const nlohmann::json configuration = parsedConfiguration(lines);
    const auto& gateway = configuration.at("gateway_conf");
    EXPECT_EQ(gateway.at("gateway_ID"), GetParam().gatewayId);
    EXPECT_EQ(gateway.at("server_address"), "eu1.cloud.thethings.network");
    EXPECT_EQ(gateway.at("serv_port_up"), 1780);
    EXPECT_EQ(gateway.at("serv_port_down"), 1780);
    EXPECT_EQ(gateway.at("keepalive_interval"), 10);
    const auto& concentrator = configuration.at("SX130x_conf");
    EXPECT_EQ(concentrator.at("radio_0").value("freq", 0L), GetParam().radio0.value_or(0));
    EXPECT_EQ(concentrator.at("radio_1").value("freq", 0L), GetParam().radio1.value_or(0));
    EXPECT_EQ(concentrator.at("radio_0").at("tx_gain_lut").size(), 16u);
}

std::vector<BandCase> bandCases() {
    std::vector<BandCase> cases = {
        {"EU868", "EU868", 1, 125, "AA555A0000000000", 867500000, 868500000},
        {"KR920", "KR920", 1, 97, "AA555A0000000001", 922400000, 923000000},
        {"AS923", "AS923", 1, 97, "AA555A0000000001", 923500000, 924300000},
    };
    static const char* const names[] = {"US915SubBand1", "US915SubBand2", "US915SubBand3", "US915SubBand4",
                                        "US915SubBand5", "US915SubBand6", "US915SubBand7", "US915SubBand8"};
    for (int subBand = 1; subBand <= 8; ++subBand) {
        const long radio0 = 902700000L + 1600000L * (subBand - 1);
        cases.push_back(
            {names[subBand - 1], "US915", subBand, 113, "AA555A0000000001", radio0, radio0 + 700000});
    }
    return cases;
}

// A server typed in the editor: a host name, ports with blanks around them, the longest keep-alive.
TEST_P(BandText, TypedServerReachesTheTextAsJson) {
    const auto lines = textOf(bandElements(GetParam().band, GetParam().subBand) +
                              "<LoRaWAN_Server_Address>lns-1.example.org</LoRaWAN_Server_Address>"
                              "<LoRaWAN_Server_Port_Up> 1700 </LoRaWAN_Server_Port_Up>"
                              "<LoRaWAN_Server_Port_Down>65535</LoRaWAN_Server_Port_Down>"
                              "<LoRaWAN_KeepAlive_Interval>3600</LoRaWAN_KeepAlive_Interval>");
    EXPECT_EQ(lines.size(), GetParam().lines);
    const auto gateway = parsedConfiguration(lines).at("gateway_conf");
    EXPECT_EQ(gateway.at("server_address"), "lns-1.example.org");
    EXPECT_EQ(gateway.at("serv_port_up"), 1700);
    EXPECT_EQ(gateway.at("serv_port_down"), 65535);
    EXPECT_EQ(gateway.at("keepalive_interval"), 3600);
}

// A gateway EUI of the project's own replaces the band's fixed one, in upper case as the forwarder
// sends it; so two converters on one network server need not share an identity.
TEST_P(BandText, TheProjectsGatewayEuiIsTheGatewayId) {
    const auto lines = textOf(bandElements(GetParam().band, GetParam().subBand) +
                              "<LoRaWAN_Gateway_EUI> 00800000a0001234 </LoRaWAN_Gateway_EUI>");
    EXPECT_EQ(lines.size(), GetParam().lines);
    EXPECT_EQ(parsedConfiguration(lines).at("gateway_conf").at("gateway_ID"), "00800000A0001234");
}

INSTANTIATE_TEST_SUITE_P(Cases, BandText, ::testing::ValuesIn(bandCases()), test::CaseName{});

// What the text builder does with values the compiler refuses before it gets there.
TLoRaWAN_ParGenl us915Settings() {
    TLoRaWAN_ParGenl settings;
    settings.RF_Band = US915;
    settings.Server_Add = "lns.example.org";
    settings.Server_Port_Up = "1700";
    settings.Server_Port_Down = "1700";
    settings.KA_Interval = "10";
    settings.NetworkType = "false";
    return settings;
}

TEST(ConcentratorText, SubBandOutsideOneToEightLeavesOutBothRadioFrequencies) {
    for (const std::uint8_t subBand : {std::uint8_t{0}, std::uint8_t{9}}) {
        const auto lines = buildConfigurationText(us915Settings(), subBand);
        EXPECT_EQ(lines.size(), 111u) << int{subBand};
        const auto concentrator = parsedConfiguration(lines).at("SX130x_conf");
        EXPECT_FALSE(concentrator.at("radio_0").contains("freq")) << int{subBand};
        EXPECT_FALSE(concentrator.at("radio_1").contains("freq")) << int{subBand};
    }
}

struct NetworkCase {
    const char* name;
    std::string band;
    std::string networkType;
    std::string expectedLine;
};

class NetworkType : public ::testing::TestWithParam<NetworkCase> {};

TEST_P(NetworkType, SetsLorawanPublicExceptOnAs923) {
    const auto lines = textOf(bandElements(GetParam().band) + "<LoRaWAN_Network_Type>" +
                              GetParam().networkType + "</LoRaWAN_Network_Type>");
    EXPECT_EQ(lines.at(4), GetParam().expectedLine);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NetworkType,
    ::testing::Values(NetworkCase{"Eu868Private", "EU868", "Private", R"(        "lorawan_public": false,)"},
                      NetworkCase{"Eu868Public", "EU868", "Public", R"(        "lorawan_public": true,)"},
                      NetworkCase{"Kr920Public", "KR920", "Public", R"(        "lorawan_public": true,)"},
                      NetworkCase{"As923Private", "AS923", "Private", R"(        "lorawan_public": true,)"}),
    test::CaseName{});

TEST(ConcentratorText, EmptyLineBeforeGatewaySectionOnlyOutsideEu868AndBeforeDebugEverywhere) {
    for (const std::string band : {"EU868", "US915", "KR920", "AS923"}) {
        const auto lines = textOf(bandElements(band));
        const auto gateway = position(lines, R"(    "gateway_conf": {)");
        const auto debug = position(lines, R"(    "debug_conf": {)");
        ASSERT_LT(debug, static_cast<std::ptrdiff_t>(lines.size())) << band;
        EXPECT_EQ(lines.at(gateway - 1), band == "EU868" ? "    }," : "") << band;
        EXPECT_EQ(lines.at(debug - 1), "") << band;
    }
}

struct LineCase {
    const char* name;
    std::string band;
    std::string line;
};

class TemplateLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(TemplateLine, IsWrittenWithItsIndentAndText) {
    const auto lines = textOf(bandElements(GetParam().band, 2));
    EXPECT_NE(std::find(lines.begin(), lines.end(), GetParam().line), lines.end());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TemplateLine,
    ::testing::Values(
        LineCase{
            "Us915LoraStdWithTabs", "US915",
            R"(        "chan_Lora_std":  {"enable": true, "radio": 0, "if":  300000, "bandwidth": 500000, )"
            R"("spread_factor": 8,)"
            "\t\t\t\t\t\t/* Freq : 904.6 MHz*/"},
        LineCase{
            "Us915FskWithTabs", "US915",
            R"(        "chan_FSK":       {"enable": false, "radio": 1, "if":  300000, "bandwidth": 125000, )"
            R"("datarate": 50000})"
            "\t\t\t\t\t\t/* Freq : 868.8 MHz*/"},
        LineCase{"Us915SubBandFrequency", "US915", R"(            "freq": 904300000,)"},
        LineCase{"Eu868ImplicitHeader", "EU868",
                 std::string(27, ' ') + R"("implicit_hdr": false, "implicit_payload_length": 17, )"
                                        R"("implicit_crc_en": false, "implicit_coderate": 1},)"},
        LineCase{"Eu868FirstGainRow", "EU868",
                 R"(                {"rf_power": 12, "pa_gain": 0, "pwr_idx": 15},)"},
        LineCase{"Eu868LastGainRow", "EU868",
                 R"(                {"rf_power": 27, "pa_gain": 1, "pwr_idx": 14})"},
        LineCase{"Kr920GainRowIndent17", "KR920",
                 R"(                 {"rf_power": 26, "pa_gain": 1, "pwr_idx": 19},)"},
        LineCase{"As923GainRowIndent14", "AS923",
                 R"(              {"rf_power": 27, "pa_gain": 1, "pwr_idx": 20})"},
        LineCase{"As923RadioIndent10", "AS923", R"(          "freq": 923500000,)"},
        LineCase{"Us915Beacon", "US915", R"(        "beacon_period": 0, /* disable class B beacon */)"},
        LineCase{"As923Beacon", "AS923", R"(        "beacon_freq_hz": 923400000,)"}),
    test::CaseName{});

TEST(ConcentratorText, ServerSettingsAreInsertedAsWrittenAndTheHostStaysAJsonString) {
    TLoRaWAN_ParGenl settings = us915Settings();
    settings.Server_Add = " my \"lns\"\\eu ";
    settings.Server_Port_Up = "1700";
    settings.Server_Port_Down = "1701";
    settings.KA_Interval = "5";
    const auto lines = buildConfigurationText(settings, 1);
    EXPECT_EQ(lines.at(position(lines, R"(        /* change with default server address/ports */)") + 1),
              R"(        "server_address": " my \"lns\"\\eu ",)");
    const auto gateway = parsedConfiguration(lines).at("gateway_conf");
    EXPECT_EQ(gateway.at("server_address"), " my \"lns\"\\eu ");
    EXPECT_EQ(gateway.at("serv_port_up"), 1700);
    EXPECT_EQ(gateway.at("serv_port_down"), 1701);
    EXPECT_EQ(gateway.at("keepalive_interval"), 5);
}

TEST(ConcentratorText, ControlCharactersInTheHostAreEscaped) {
    TLoRaWAN_ParGenl settings = us915Settings();
    settings.Server_Add = "a\tb";
    const auto lines = buildConfigurationText(settings, 1);
    EXPECT_EQ(parsedConfiguration(lines).at("gateway_conf").at("server_address"), "a\tb");
}

TEST(ConcentratorText, EndNodeUsesTheDefaultServerWhateverTheDocumentSays) {
    const auto lines =
        textOf("<LoRaWAN_Mode>End Node</LoRaWAN_Mode><LoRaWAN_Server_Address>x</LoRaWAN_Server_Address>"
               "<LoRaWAN_Server_Port_Up>1</LoRaWAN_Server_Port_Up>");
    const auto gateway = parsedConfiguration(lines).at("gateway_conf");
    EXPECT_EQ(gateway.at("server_address"), "eu1.cloud.thethings.network");
    EXPECT_EQ(gateway.at("serv_port_up"), 1780);
}

TEST(ConcentratorText, EmptyPortLeavesNothingBetweenColonAndComma) {
    TLoRaWAN_ParGenl settings = us915Settings();
    settings.Server_Port_Up = "";
    const auto lines = buildConfigurationText(settings, 1);
    EXPECT_NE(std::find(lines.begin(), lines.end(), R"(        "serv_port_up": ,)"), lines.end());
}

} // namespace
} // namespace velloran::compiler
