#include "compiler/RegisterList.h"

#include "CompileProject.h"
#include "Documents.h"
#include "cli/Commands.h"
#include "support/CaseName.h"
#include "support/CommandRun.h"
#include "support/FailureText.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace velloran::compiler {
namespace {

using test::CommandRun;
using test::readFile;

// Three devices; the PLC reads input registers (byte 2k is the high byte of register k). Uplink rules
// at bytes 100-103 (whole registers), 105-107 (starts in a low byte), 108-110 (ends in a high byte) and
// 111 (a low byte alone, beside the end of the rule before); downlink rules at 200-201, 301 (low byte)
// and 400 (high byte); the diagnostic area from byte 1401.
const std::filesystem::path Project = std::filesystem::path(VELLORAN_TEST_DATA) / "registers";

const std::string Note =
    "# Byte 2k of the data area is the high byte and byte 2k+1 the low byte of register k (Modbus sends "
    "the high byte first). Address: the first register from 0 as sent on the wire. Reference: the same "
    "from 1 (3xxxx input registers / 4xxxx holding registers). StartHalf and EndHalf: the half of its "
    "first or last register where a rule starts or ends when it does not fill that register.";
const std::string Headings = "Device;DeviceName;DeviceEUI;Direction;Rule;Mnemonic;Table;Functions;Address;"
                             "Reference;Registers;StartHalf;EndHalf;FirstByte;LastByte;Bytes;Overlap";

// Worked out by hand from the project's documents: register = byte / 2, reference = 30001 or 40001
// plus the register.
const std::vector<std::string> Rows = {
    // bytes 100-103: registers 50 and 51 whole
    "1;Boiler room;70B3D57ED0001234;UpLink;1;temperature;Input Registers;04;50;30051;2;;;100;103;4;N",
    // bytes 105-107: 105 is the low byte of 52, 106-107 all of 53
    "1;Boiler room;70B3D57ED0001234;UpLink;2;humidity;Input Registers;04;52;30053;2;Low;;105;107;3;N",
    // bytes 108-110: 108-109 all of 54, 110 the high byte of 55
    "2;\"Meter; hall\";70B3D57ED0005678;UpLink;1;energy;Input Registers;04;54;30055;2;;High;108;110;3;N",
    // byte 111: the low byte of 55
    "3;\"Valve \"\"north\"\"\";70B3D57ED000ABCD;UpLink;1;state;Input "
    "Registers;04;55;30056;1;Low;;111;111;1;N",
    // the PLC writes downlink bytes: holding registers, function 06 or 16
    "1;Boiler room;70B3D57ED0001234;DownLink;1;set point;Holding Registers;06/16;100;40101;1;;;200;201;2;N",
    "2;\"Meter; hall\";70B3D57ED0005678;DownLink;1;reset;Holding "
    "Registers;06/16;150;40151;1;Low;;301;301;1;N",
    "3;\"Valve \"\"north\"\"\";70B3D57ED000ABCD;DownLink;1;open;Holding "
    "Registers;06/16;200;40201;1;;High;400;400;"
    "1;N",
    // byte 1401: the low byte of 700
    ";;;Diagnostic;;;Input Registers;04;700;30701;;Low;;1401;;;",
};

std::string csvOf(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

CommandRun runMap(const cli::Arguments& args) {
    return test::runCommand(cli::runMap, args);
}

TEST(RegisterList, CsvGivesBothAddressFormsFunctionsAndHalves) {
    std::vector<std::string> lines = {Note, Headings};
    lines.insert(lines.end(), Rows.begin(), Rows.end());
    const CommandRun run = runMap({Project.string(), "--csv"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, csvOf(lines));
}

// The JSON's fields in the CSV's column order, so that both forms meet the same hand-written rows.
std::string rowOfJson(const nlohmann::json& rule) {
    const auto text = [](const nlohmann::json& value) {
        return value.is_null() ? std::string() : value.is_string() ? value.get<std::string>() : value.dump();
    };
    const auto quoted = [](const std::string& cell) {
        if (cell.find_first_of(";\"") == std::string::npos)
            return cell;
        std::string doubled;
        for (const char c : cell)
            doubled += c == '"' ? std::string("\"\"") : std::string(1, c);
        return "\"" + doubled + "\"";
    };
    std::string functions;
    for (const auto& function : rule["functions"])
        functions += (functions.empty() ? "" : "/") + std::string(function.get<int>() < 10 ? "0" : "") +
                     function.dump();
    return text(rule["device"]) + ";" + quoted(text(rule["deviceName"])) + ";" + text(rule["deviceEui"]) +
           ";" + text(rule["direction"]) + ";" + text(rule["rule"]) + ";" + text(rule["mnemonic"]) + ";" +
           text(rule["table"]) + ";" + functions + ";" + text(rule["address"]) + ";" +
           text(rule["reference"]) + ";" + text(rule["registers"]) + ";" + text(rule["startHalf"]) + ";" +
           text(rule["endHalf"]) + ";" + text(rule["firstByte"]) + ";" + text(rule["lastByte"]) + ";" +
           text(rule["bytes"]) + ";" + (rule["overlap"].get<bool>() ? "Y" : "N");
}

TEST(RegisterList, JsonHoldsTheSameRows) {
    const CommandRun run = runMap({Project.string(), "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto document = nlohmann::json::parse(run.out);
    EXPECT_EQ(document["byteOrder"], "high-first");
    std::vector<std::string> rows;
    for (const auto& rule : document["rules"])
        rows.push_back(rowOfJson(rule));
    EXPECT_EQ(rows, std::vector<std::string>(Rows.begin(), Rows.end() - 1));
    EXPECT_EQ(document["diagnostic"],
              nlohmann::json::parse(R"({"table": "Input Registers", "functions": [4], "address": 700,
                                        "reference": 30701, "startHalf": "Low", "firstByte": 1401})"));
    EXPECT_TRUE(document["rules"][0]["startHalf"].is_null());
}

TEST(RegisterList, CsvAndJsonAreOneFormAtATime) {
    EXPECT_EQ(runMap({Project.string(), "--csv", "--json"}).exitCode, 2);
    EXPECT_EQ(runMap({Project.string(), "--json", "--json"}).exitCode, 2);
}

// Without "Read with Input Register" the PLC reads the uplink bytes from holding registers with
// function 03; what it writes stays where it was.
TEST(RegisterList, TheProjectsFlagChoosesTheTableThePlcReads) {
    const test::TempDir project;
    test::writeDocuments(
        project, {test::parGen("<LoRaWAN_Mode>Gateway</LoRaWAN_Mode>"
                               "<LoRaWAN_Diagostic_Position>1401</LoRaWAN_Diagostic_Position>"
                               "<MODBUS_SLAVE_READ_INPUT_REGISTER>0</MODBUS_SLAVE_READ_INPUT_REGISTER>"),
                  std::nullopt});
    const auto map = Data_Area_Map(project.path(), readFile(Project / "LoRaWAN_Gateway.xml"));
    ASSERT_TRUE(map) << test::englishText(map.error());
    const std::string list = registerList(map.value());
    for (const std::string_view row : {"1;Boiler room;70B3D57ED0001234;UpLink;1;temperature;Holding "
                                       "Registers;03;50;40051;2;;;100;103;4;N\r\n",
                                       "1;Boiler room;70B3D57ED0001234;DownLink;1;set point;Holding "
                                       "Registers;06/16;100;40101;1;;;200;201;2;"
                                       "N\r\n",
                                       ";;;Diagnostic;;;Holding Registers;03;700;40701;;Low;;1401;;;\r\n"})
        EXPECT_NE(list.find(row), std::string::npos) << row << " in\n" << list;
}

struct DiagnosticCase {
    const char* name;
    int diagnosticStart;
    std::vector<int> firstBytes; // of the rows, the diagnostic area's as -1
};

class DiagnosticRow : public ::testing::TestWithParam<DiagnosticCase> {};

// The diagnostic area's row stands among the rules by its first byte; an area that starts past the
// last byte has no register, so no row.
TEST_P(DiagnosticRow, StandsByItsFirstByte) {
    DataAreaMap map;
    map.diagnosticStart = GetParam().diagnosticStart;
    for (const int firstByte : {0, 10, 1535})
        map.entries.push_back(MapEntry{1, "", "", false, 1, "", firstByte, 1});
    std::vector<int> firstBytes;
    for (const RegisterRow& row : registerRows(map))
        firstBytes.push_back(row.entry ? row.firstByte : -1);
    EXPECT_EQ(firstBytes, GetParam().firstBytes);
}

INSTANTIATE_TEST_SUITE_P(Cases, DiagnosticRow,
                         ::testing::Values(DiagnosticCase{"AtTheStart", 0, {0, -1, 10, 1535}},
                                           DiagnosticCase{"BetweenRules", 5, {0, -1, 10, 1535}},
                                           DiagnosticCase{"OnTheLastByte", 1535, {0, 10, 1535, -1}},
                                           DiagnosticCase{"PastTheArea", 1536, {0, 10, 1535}}),
                         test::CaseName{});

} // namespace
} // namespace velloran::compiler
