#include "cli/Commands.h"
#include "lorawan/DeviceCsv.h"
#include "lorawan/GatewayDocument.h"
#include "lorawan/RuleCsv.h"
#include "support/CaseName.h"
#include "support/CommandRun.h"
#include "support/FailureText.h"
#include "support/TempDir.h"
#include "text/MessageCatalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace velloran {
namespace {

namespace fs = std::filesystem;
using test::CommandRun;
using test::readFile;
using test::runCommand;
using test::TempDir;

const fs::path ListProject = fs::path(VELLORAN_TEST_DATA) / "lists";

// A project holding the documented example list, its document as the save writes it.
struct ListFixture {
    TempDir project;
    ListFixture() { project.write("LoRaWAN_Gateway.xml", readFile(ListProject / "LoRaWAN_Gateway.xml")); }
    std::string dir() const { return project.path().string(); }
    std::string document() const { return readFile(project.path() / "LoRaWAN_Gateway.xml"); }
};

TEST(ListRoundTrip, ExportThenImportIntoAnEmptyProjectGivesTheSameDocument) {
    const ListFixture source;
    DeviceList loaded;
    ASSERT_TRUE(Load_Configuration(loaded, source.project.path() / "LoRaWAN_Gateway.xml", true).complete());
    ASSERT_EQ(gatewayDocumentText(loaded), source.document()) << "the example must be as the save writes it";

    const CommandRun devices = runCommand(cli::runDevices, {"export", source.dir()});
    ASSERT_EQ(devices.exitCode, 0) << devices.err;
    const TempDir target;
    const fs::path devicesFile = target.write("devices.csv", devices.out);
    const fs::path rulesFile = target.path() / "rules.csv";
    ASSERT_EQ(runCommand(cli::runRules, {"export", source.dir(), rulesFile.string()}).exitCode, 0);

    const TempDir empty;
    const CommandRun importedDevices =
        runCommand(cli::runDevices, {"import", empty.path().string(), devicesFile.string()});
    EXPECT_EQ(importedDevices.exitCode, 0) << importedDevices.err;
    EXPECT_EQ(importedDevices.out, "0 devices updated, 3 added; the list holds 3 devices\n");
    const CommandRun importedRules =
        runCommand(cli::runRules, {"import", empty.path().string(), rulesFile.string()});
    EXPECT_EQ(importedRules.exitCode, 0) << importedRules.err;
    EXPECT_EQ(importedRules.out, "The rule lists of 2 devices replaced by 4 rules\n");
    EXPECT_EQ(readFile(empty.path() / "LoRaWAN_Gateway.xml"), source.document());
}

TEST(DeviceExport, OurColumnsQuotedWhereNeededAndKeysLeftOutOnRequest) {
    const ListFixture source;
    const CommandRun run1 = runCommand(cli::runDevices, {"export", source.dir(), "--no-keys"});
    ASSERT_EQ(run1.exitCode, 0);
    EXPECT_EQ(
        run1.out,
        "Enable;DeviceEUI;JoinEUI;DeviceName;ActivationMethod;NetworkSessionKey;ApplicationSessionKey;"
        "ApplicationKey;DeviceAddress;Class;DiagTimeOut;RX2_Datarate;Mnemonic\r\n"
        "Y;70B3D57ED0000001;0000000000000001;\"Boiler; room \"\"B\"\"\";Over-the-Air Activation [OTAA];;;;"
        "26011BDA;A;60000;SF9BW125;\" hall, left \"\r\n"
        "N;70b3d57ed0000002;70B3D57ED0000000;Z\xC3\xA4hler;Activation by Personalization "
        "[ABP];;;;26011BDB;C;0;;\r\n"
        "Y;70B3D57ED0000003;0000000000000001;pump;Over-the-Air Activation "
        "[OTAA];;;;26011BDC;;4294967295;;\r\n");
}

TEST(DeviceExport, TheThingsStackColumnsReadBack) {
    const ListFixture source;
    const CommandRun exported = runCommand(cli::runDevices, {"export", source.dir(), "--format", "tts"});
    ASSERT_EQ(exported.exitCode, 0);
    EXPECT_EQ(exported.out.substr(0, exported.out.find("\r\n")),
              "dev_eui;join_eui;name;description;supports_join;app_key;dev_addr;f_nwk_s_int_key;app_s_key;"
              "supports_class_c");
    const TempDir target;
    const fs::path file = target.write("tts.csv", exported.out);
    ASSERT_EQ(runCommand(cli::runDevices, {"import", target.path().string(), file.string()}).exitCode, 0);
    DeviceList original, imported;
    Load_Configuration(original, source.project.path() / "LoRaWAN_Gateway.xml", true);
    Load_Configuration(imported, target.path() / "LoRaWAN_Gateway.xml", true);
    for (int i = 0; i < 3; ++i) {
        TDeviceLoRa expected = original[i];
        // what the network server's list has no column for: a new device's, and no rules
        expected.Enable = true;
        expected.DiagTimeOut = "0";
        expected.RX2Datarate = "";
        expected.ClassLoRa = expected.ClassLoRa.empty() ? "A" : expected.ClassLoRa;
        expected.UpLinkRules.clear();
        expected.DownLinkRules.clear();
        EXPECT_EQ(imported[i], expected) << "device " << i + 1;
    }
}

// Written from the network server's CSV reference: its own columns in its order, aliases, columns we
// do not keep, one device of each activation.
TEST(DeviceImport, TheThingsStackListImports) {
    const TempDir project;
    const fs::path file = project.write(
        "tts.csv", "id;dev_eui;app_eui;name;frequency_plan_id;lorawan_version;app_key;dev_addr;nwk_s_key;"
                   "app_s_key;supports_class_c\n"
                   "boiler-1;70b3d57ed0000001;0000000000000001;Boiler room;EU_863_870_TTN;MAC_V1_0_3;"
                   "2B7E151628AED2A6ABF7158809CF4F3C;26011BDA;;;false\n"
                   "meter-7;70B3D57ED0000007;0000000000000001;;EU_863_870_TTN;MAC_V1_0_2;;260B1234;"
                   "000102030405060708090A0B0C0D0E0F;101112131415161718191A1B1C1D1E1F;TRUE\n");
    const CommandRun imported =
        runCommand(cli::runDevices, {"import", project.path().string(), file.string()});
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    DeviceList devices;
    Load_Configuration(devices, project.path() / "LoRaWAN_Gateway.xml", true);
    TDeviceLoRa boiler{true,
                       "70b3d57ed0000001",
                       "0000000000000001",
                       "Boiler room",
                       std::string(ActMethodOTAA),
                       "",
                       "",
                       "2B7E151628AED2A6ABF7158809CF4F3C",
                       "26011BDA",
                       "A",
                       "0",
                       "",
                       "",
                       {},
                       {}};
    TDeviceLoRa meter{true,
                      "70B3D57ED0000007",
                      "0000000000000001",
                      "meter-7",
                      std::string(ActMethodABP),
                      "000102030405060708090A0B0C0D0E0F",
                      "101112131415161718191A1B1C1D1E1F",
                      "",
                      "260B1234",
                      "C",
                      "0",
                      "",
                      "",
                      {},
                      {}};
    EXPECT_EQ(devices[0], boiler);
    EXPECT_EQ(devices[1], meter);
    EXPECT_EQ(savedDeviceCount(devices), 2);
}

// A list of devices 1 and 3 of the example, device 3 changed and device 4 new.
TEST(DeviceImport, MergesByDeviceEuiKeepingRulesAndKeysAndAppendsNewDevices) {
    const ListFixture project;
    const fs::path file = project.project.write(
        "devices.csv",
        "DeviceEUI;DeviceName;ApplicationKey;Class;DeviceAddress;JoinEUI;ActivationMethod;Unknown\n"
        " 70b3d57ed0000003 ;pump 2;;C;26011BDC;0000000000000001;Over-the-Air Activation [OTAA];x\n"
        "70B3D57ED0000004;\"new; one\";000102030405060708090A0B0C0D0E0F;A;26011BDD;"
        "0000000000000001;Over-the-Air Activation [OTAA];\n");
    const CommandRun imported = runCommand(cli::runDevices, {"import", project.dir(), file.string()});
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    EXPECT_EQ(imported.out, "1 devices updated, 1 added; the list holds 4 devices\n");
    DeviceList before, after;
    Load_Configuration(before, ListProject / "LoRaWAN_Gateway.xml", true);
    Load_Configuration(after, project.project.path() / "LoRaWAN_Gateway.xml", true);
    TDeviceLoRa pump = before[2];
    pump.DeviceEUI = "70b3d57ed0000003"; // as the file spells it, without the blanks around
    pump.DeviceName = "pump 2";
    pump.ClassLoRa = "C";
    EXPECT_EQ(after[0], before[0]);
    EXPECT_EQ(after[1], before[1]);
    EXPECT_EQ(after[2], pump); // its key and its rule kept
    EXPECT_EQ(after[3].DeviceName, "new; one");
    EXPECT_EQ(after[3].DiagTimeOut, "0");
}

TEST(DeviceImport, ReplaceKeepsOnlyTheFilesDevicesAndDryRunWritesNothing) {
    const ListFixture project;
    const fs::path file = project.project.write(
        "devices.csv", "DeviceEUI;DeviceName\n70B3D57ED0000003;pump\n70B3D57ED0000001;boiler\n");
    const std::string before = project.document();
    const CommandRun dryRun =
        runCommand(cli::runDevices, {"import", project.dir(), file.string(), "--replace", "--dry-run"});
    EXPECT_EQ(dryRun.exitCode, 0) << dryRun.err;
    EXPECT_EQ(dryRun.out, "2 devices updated, 0 added; the list holds 2 devices\n"
                          "Dry run: LoRaWAN_Gateway.xml was not changed\n");
    EXPECT_EQ(project.document(), before);
    ASSERT_EQ(runCommand(cli::runDevices, {"import", project.dir(), "--replace", file.string()}).exitCode, 0);
    DeviceList after;
    Load_Configuration(after, project.project.path() / "LoRaWAN_Gateway.xml", true);
    EXPECT_EQ(savedDeviceCount(after), 2);
    EXPECT_EQ(after[0].DeviceEUI, "70B3D57ED0000003");
    EXPECT_EQ(after[0].UpLinkRules.size(), 1u);
    EXPECT_EQ(after[1].DeviceName, "boiler");
    EXPECT_EQ(after[1].DownLinkRules.size(), 1u);
}

// One complete device row of our format with fields replaced.
std::string deviceRow(std::string_view eui, std::string_view enable = "Y",
                      std::string_view devAdd = "26011BDA",
                      std::string_view appKey = "000102030405060708090A0B0C0D0E0F") {
    return std::string(enable) + ";" + std::string(eui) +
           ";0000000000000001;name;Over-the-Air Activation [OTAA];;;" + std::string(appKey) + ";" +
           std::string(devAdd) + ";A;0;;\n";
}

const std::string DeviceHeader = "Enable;DeviceEUI;JoinEUI;DeviceName;ActivationMethod;NetworkSessionKey;"
                                 "ApplicationSessionKey;ApplicationKey;DeviceAddress;Class;DiagTimeOut;"
                                 "RX2_Datarate;Mnemonic\n";

struct RowCase {
    const char* name;
    std::string csv;
    std::vector<std::string> failures; // as the user reads them
};

// Each refused row as the user reads it: where, then why.
std::vector<std::string> refusedRows(const ListImport& report) {
    std::vector<std::string> rows;
    for (const RowFailure& row : report.rowFailures)
        rows.push_back(test::englishText(row.where) + test::englishText(row.why));
    return rows;
}

// "3 rows cannot be imported" for one row with three errors would send the user looking for two more.
TEST(RowFailures, ARowFailingSeveralChecksCountsOnce) {
    const CsvTable table;
    const Failure why{msg::ListRowsRefused, {}};
    std::vector<RowFailure> failures;
    for (int line : {3, 3, 3, 7})
        failures.push_back(rowFailure(table, "d.csv", line, std::nullopt, why));
    EXPECT_EQ(refusedRowCount(failures), 2);
    EXPECT_EQ(refusedRowCount({}), 0);
}

// A row failure names its place in the file as fields, for code that goes to the cell: the line,
// the column from 1, and for a check of the editor also the device and the attribute it judged.
TEST(RowFailures, CarryTheirPlace) {
    DeviceList devices;
    devices[0].DeviceEUI = "70B3D57ED0000001";
    const auto table =
        readCsv(DeviceHeader + deviceRow("70B3D57ED0000002") + deviceRow("70B3D57ED000000G"), "d.csv");
    ASSERT_TRUE(table);
    const auto imported = importDevices(devices, table.value(), "d.csv", {rx2ListForBand(Band_EU868), false});
    ASSERT_TRUE(imported);
    ASSERT_EQ(imported.value().rowFailures.size(), 1u);
    const FailurePlace& place = imported.value().rowFailures[0].why.place;
    EXPECT_EQ(place.file, "d.csv");
    EXPECT_EQ(place.line, 3);
    EXPECT_EQ(place.column, 2);
    EXPECT_EQ(place.device, 3);
    EXPECT_EQ(place.field, "DeviceEUI");
}

// A saved device that the file does not name can clash with one it names: the row of the one it
// names answers, whichever of the two comes first in the list.
TEST(RowFailures, AClashWithASavedDeviceIsOnTheRowOfTheDeviceTheFileNames) {
    DeviceList devices;
    for (int i : {0, 1}) {
        devices[i].DeviceEUI = i == 0 ? "70B3D57ED0000001" : "70B3D57ED0000002";
        devices[i].ActMethod = std::string(ActMethodABP);
        devices[i].DevAdd = i == 0 ? "26011BD1" : "26011BD2";
    }
    const std::string abpRow =
        ";70B3D57ED0000001;0000000000000001;name;" + std::string(ActMethodABP) +
        ";000102030405060708090A0B0C0D0E0F;000102030405060708090A0B0C0D0E0F;;26011BD2;A;0;;\n";
    const auto table = readCsv(DeviceHeader + "Y" + abpRow, "d.csv");
    ASSERT_TRUE(table);
    const auto imported = importDevices(devices, table.value(), "d.csv", {rx2ListForBand(Band_EU868), false});
    ASSERT_TRUE(imported);
    EXPECT_EQ(
        refusedRows(imported.value()),
        std::vector<std::string>{"d.csv, line 2, column 9 (DeviceAddress): Error Device 2!! Device Address "
                                 "26011BD2 is also the Device Address of device 1"});
}

class DeviceRowFailures : public ::testing::TestWithParam<RowCase> {};

TEST_P(DeviceRowFailures, ListEveryBadRowAndChangeNothing) {
    DeviceList devices;
    devices[0].DeviceEUI = "70B3D57ED0000001";
    const DeviceList before = devices;
    const auto table = readCsv(GetParam().csv, "d.csv");
    ASSERT_TRUE(table) << test::englishText(table.error());
    const auto imported = importDevices(devices, table.value(), "d.csv", {rx2ListForBand(Band_EU868), false});
    ASSERT_TRUE(imported) << test::englishText(imported.error());
    EXPECT_EQ(refusedRows(imported.value()), GetParam().failures);
    EXPECT_TRUE(std::equal(devices.begin(), devices.end(), before.begin()));
}

std::string manyRows(int count) {
    std::string rows = DeviceHeader;
    for (int i = 0; i < count; ++i) {
        char eui[17];
        std::snprintf(eui, sizeof eui, "70B3D57EE%07X", i);
        rows += deviceRow(eui);
    }
    return rows;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DeviceRowFailures,
    ::testing::Values(
        RowCase{"ShortEui",
                DeviceHeader + deviceRow("70B3D57ED000002"),
                {"d.csv, line 2, column 2 (DeviceEUI): Error Device 2!! Device EUI must have 8 bytes (16 "
                 "characters)"}},
        RowCase{
            "EveryBadRowInLineOrder",
            DeviceHeader + deviceRow("70B3D57ED000000G") + deviceRow("70B3D57ED0000003") +
                deviceRow("70B3D57ED0000004", "Y", "26011BD") + deviceRow("70B3D57ED0000005", "yes"),
            {"d.csv, line 2, column 2 (DeviceEUI): Error Device 2!! Device EUI must have only valid "
             "chatacter "
             "(0..9 and A..F)",
             "d.csv, line 4, column 9 (DeviceAddress): Error Device 4!! Device Address must have 4 bytes (8 "
             "characters)",
             "d.csv, line 5, column 1 (Enable): \"yes\" must be Y or N"}},
        RowCase{"DuplicateEuiInOneFile",
                DeviceHeader + deviceRow("70B3D57ED0000002") + deviceRow(" 70b3d57ed0000002"),
                {"d.csv, line 3, column 2 (DeviceEUI): Device EUI 70B3D57ED0000002 is on line 2 already"}},
        RowCase{"EmptyEui",
                DeviceHeader + deviceRow(""),
                {"d.csv, line 2, column 2 (DeviceEUI): the Device EUI is empty"}},
        RowCase{"KeyOfTheMethodOnly",
                DeviceHeader + deviceRow("70B3D57ED0000002", "Y", "26011BDA", ""),
                {"d.csv, line 2, column 8 (ApplicationKey): Error Device 2!! Application Key must have 16 "
                 "bytes (32 "
                 "characters)"}},
        RowCase{
            "TimeOutOutOfRange",
            "DeviceEUI;JoinEUI;ActivationMethod;ApplicationKey;DeviceAddress;DiagTimeOut\n"
            "70B3D57ED0000001;0000000000000001;Over-the-Air Activation "
            "[OTAA];000102030405060708090A0B0C0D0E0F;"
            "26011BDA;4294967296\n",
            {"d.csv, line 2, column 6 (DiagTimeOut): Error Device 1!! Diag. TimeOut must be between 0 and "
             "4294967295 milliseconds"}},
        RowCase{"TheThingsStackWithoutDeviceAddress",
                "dev_eui;join_eui;app_key;supports_join\n"
                "70B3D57ED0000002;0000000000000001;000102030405060708090A0B0C0D0E0F;maybe\n",
                {"d.csv, line 2, column 4 (supports_join): \"maybe\" must be true or false",
                 "d.csv, line 2: Error Device 2!! Device Address must have 4 bytes (8 characters)"}},
        RowCase{
            "TooManyDevices",
            manyRows(1000),
            {"d.csv, line 1001: the list would hold 1001 devices, more than the 1000 the converter serves"}}),
    test::CaseName{});

TEST(DeviceImport, QuotedSeparatorAndUnknownColumnsPass) {
    DeviceList devices;
    const auto table = readCsv("Note;" + DeviceHeader.substr(0, DeviceHeader.size() - 1) +
                                   ";Extra\n\"a;b\";" + deviceRow("70B3D57ED0000001"),
                               "d.csv");
    ASSERT_TRUE(table);
    const auto imported = importDevices(devices, table.value(), "d.csv", {rx2ListForBand(Band_EU868), false});
    ASSERT_TRUE(imported);
    EXPECT_TRUE(imported.value().rowFailures.empty());
    EXPECT_EQ(devices[0].DeviceEUI, "70B3D57ED0000001");
}

// Cells as installers and vendors' sheets write them are stored as the editor's lists and checks hold
// them, so that check and compile read what the installer meant.
TEST(DeviceImport, CanonicalTextsOfEveryList) {
    DeviceList devices;
    const auto table = readCsv("DeviceEUI;JoinEUI;ActivationMethod;ApplicationKey;DeviceAddress;Class;"
                               "RX2_Datarate;DiagTimeOut\n"
                               "70-b3-d5-7e-d0-00-00-01;0x0000000000000001; otaa ;"
                               "00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F;26:01:1B:DA;c;sf9bw125;0\n",
                               "d.csv");
    ASSERT_TRUE(table);
    const auto imported = importDevices(devices, table.value(), "d.csv", {rx2ListForBand(Band_EU868), false});
    ASSERT_TRUE(imported);
    EXPECT_EQ(refusedRows(imported.value()), std::vector<std::string>{});
    EXPECT_EQ(devices[0].DeviceEUI, "70b3d57ed0000001");
    EXPECT_EQ(devices[0].JoinEUI, "0000000000000001");
    EXPECT_EQ(devices[0].ActMethod, "Over-the-Air Activation [OTAA]");
    EXPECT_EQ(devices[0].AppKey, "000102030405060708090A0B0C0D0E0F");
    EXPECT_EQ(devices[0].DevAdd, "26011BDA");
    EXPECT_EQ(devices[0].ClassLoRa, "C");
    EXPECT_EQ(devices[0].RX2Datarate, "SF9BW125");
}

struct UnknownChoice {
    const char* name;
    std::string column;
    std::string cell;
    std::string failure;
};

class DeviceImportChoices : public ::testing::TestWithParam<UnknownChoice> {};

// A text none of the list's is refused with its line and column, never read as another.
TEST_P(DeviceImportChoices, UnknownTextIsARowFailure) {
    DeviceList devices;
    std::string header =
        "DeviceEUI;JoinEUI;ActivationMethod;ApplicationKey;DeviceAddress;DiagTimeOut;Class;RX2_Datarate\n";
    std::string row =
        "70B3D57ED0000001;0000000000000001;OTAA;000102030405060708090A0B0C0D0E0F;26011BDA;0;A;\n";
    const auto at = row.find(GetParam().column == "Class" ? ";A;" : ";OTAA;");
    if (GetParam().column == "RX2_Datarate")
        row.insert(row.size() - 1, GetParam().cell);
    else if (GetParam().column == "Class")
        row.replace(at + 1, 1, GetParam().cell);
    else
        row.replace(at + 1, 4, GetParam().cell);
    const auto table = readCsv(header + row, "d.csv");
    ASSERT_TRUE(table);
    const auto imported = importDevices(devices, table.value(), "d.csv", {rx2ListForBand(Band_EU868), false});
    ASSERT_TRUE(imported);
    EXPECT_EQ(refusedRows(imported.value()), std::vector<std::string>{GetParam().failure});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DeviceImportChoices,
    ::testing::Values(
        UnknownChoice{
            "Activation", "ActivationMethod", "join",
            "d.csv, line 2, column 3 (ActivationMethod): Error Device 1!! Activation Method must be one "
            "of: \"Activation by Personalization [ABP]\", \"Over-the-Air Activation [OTAA]\""},
        UnknownChoice{
            "ClassB", "Class", "B",
            "d.csv, line 2, column 7 (Class): Error Device 1!! Class \"B\" must be one of: \"A\", \"C\""},
        UnknownChoice{
            "Rx2", "RX2_Datarate", "bogus",
            "d.csv, line 2, column 8 (RX2_Datarate): Error Device 1!! RX2 Datarate \"bogus\" must be "
            "empty or one of: \"SF12BW125\", \"SF11BW125\", \"SF10BW125\", \"SF9BW125\", \"SF8BW125\", "
            "\"SF7BW125\", \"SF7BW250\""}),
    test::CaseName{});

TEST(DeviceImport, AFileOfNeitherFormatIsRefusedWhole) {
    const ListFixture project;
    const fs::path file = project.project.write("other.csv", "EUI;Name\n70B3D57ED0000001;x\n");
    const CommandRun imported = runCommand(cli::runDevices, {"import", project.dir(), file.string()});
    EXPECT_EQ(imported.exitCode, 2);
    EXPECT_EQ(imported.err,
              "velloran-cli: " + file.string() + ": the header line has no column DeviceEUI or dev_eui\n");
    const fs::path bad = project.project.write("bad.csv", "DeviceEUI;Name\n\"open\n");
    EXPECT_EQ(runCommand(cli::runDevices, {"import", project.dir(), bad.string()}).exitCode, 2);
    EXPECT_EQ(runCommand(cli::runDevices, {"import", project.dir()}).exitCode, 2);
    EXPECT_EQ(runCommand(cli::runDevices, {"export", project.dir(), "--format"}).exitCode, 2);
    EXPECT_EQ(runCommand(cli::runDevices, {"export", project.dir(), "--format", "json"}).exitCode, 2);
}

const std::string RuleHeader = "DeviceEUI;Direction;Enable;Port;StartTest;LenTest;HexTest;ValueTest;StartBit;"
                               "NumberBits;PositionBit;Mnemonic;OnChange;OnCommand;OnTimer;Time\n";

TEST(RuleImport, ReplacesTheListsOfTheDevicesNamedOnly) {
    const ListFixture project;
    const fs::path file =
        project.project.write("rules.csv", RuleHeader + "70b3d57ed0000003;downlink;Y;9;;;;;0;2;30;;N;Y;N;\n" +
                                               "70B3D57ED0000003;UpLink;;8;;;;;0;2;40;copied;;;;\n");
    const CommandRun imported = runCommand(cli::runRules, {"import", project.dir(), file.string()});
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    DeviceList before, after;
    Load_Configuration(before, ListProject / "LoRaWAN_Gateway.xml", true);
    Load_Configuration(after, project.project.path() / "LoRaWAN_Gateway.xml", true);
    EXPECT_EQ(after[0], before[0]);
    TRuleLoRa uplink;
    uplink.Port = "8";
    uplink.StartBit = "0";
    uplink.NumBits = "2";
    uplink.PosBit = "40";
    uplink.Mnemonic = "copied";
    TRuleLoRa downlink;
    downlink.Port = "9";
    downlink.StartBit = "0";
    downlink.NumBits = "2";
    downlink.OnCMD = true;
    downlink.PosBit = "30";
    EXPECT_EQ(after[2].UpLinkRules, std::vector<TRuleLoRa>{uplink});
    EXPECT_EQ(after[2].DownLinkRules, std::vector<TRuleLoRa>{downlink});
}

class RuleRowFailures : public ::testing::TestWithParam<RowCase> {};

TEST_P(RuleRowFailures, ListEveryBadRowAndChangeNothing) {
    DeviceList devices;
    Load_Configuration(devices, ListProject / "LoRaWAN_Gateway.xml", true);
    const DeviceList before = devices;
    const auto table = readCsv(GetParam().csv, "r.csv");
    ASSERT_TRUE(table) << test::englishText(table.error());
    const auto imported = importRules(devices, table.value(), "r.csv", true);
    ASSERT_TRUE(imported) << test::englishText(imported.error());
    EXPECT_EQ(refusedRows(imported.value()), GetParam().failures);
    EXPECT_TRUE(std::equal(devices.begin(), devices.end(), before.begin()));
}

std::string manyRules(int count) {
    std::string rows = RuleHeader;
    for (int i = 0; i < count; ++i)
        rows += "70B3D57ED0000001;UpLink;Y;1;;;;;0;1;" + std::to_string(i % 1536) + ";;;;;\n";
    return rows;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RuleRowFailures,
    ::testing::Values(
        RowCase{"UnknownDeviceAndDirection",
                RuleHeader + "70B3D57ED0000009;UpLink;Y;1;;;;;0;1;0;;;;;\n" +
                    "70B3D57ED0000001;Sideways;Y;1;;;;;0;1;0;;;;;\n",
                {"r.csv, line 2, column 1 (DeviceEUI): no device has the Device EUI 70B3D57ED0000009",
                 "r.csv, line 3, column 2 (Direction): \"Sideways\" must be UpLink or DownLink"}},
        RowCase{
            "RuleChecksOfValidation",
            RuleHeader + "70B3D57ED0000001;UpLink;Y;70000;;;;;0;1;0;;;;;\n" +
                "70B3D57ED0000001;UpLink;N;70000;;;;;0;1;0;;;;;\n" +
                "70B3D57ED0000001;DownLink;Y;1;;;;;0;2;1535;;N;N;Y;\n",
            {"r.csv, line 2, column 4 (Port): Error Device 1, UpLink Rule 1!! Port must be between 0 and "
             "65535",
             "r.csv, line 4, column 16 (Time): Error Device 1, DownLink Rule 1!! Time must be between 0 and "
             "100000000 milliseconds",
             "r.csv, line 4, column 11 (PositionBit): Error Device 1, DownLink Rule 1!! Position Byte plus "
             "Number Bytes must be minor of 1536"}},
        RowCase{
            "PayloadTestPastItsRange",
            RuleHeader + "70B3D57ED0000001;UpLink;Y;1;70000;2;N;ab;0;1;0;;;;;\n" +
                "70B3D57ED0000001;UpLink;Y;1;0;70000;N;ab;0;1;0;;;;;\n",
            {"r.csv, line 2, column 5 (StartTest): Error Device 1, UpLink Rule 1!! Start Test must be "
             "between 0 and 65535",
             "r.csv, line 3, column 6 (LenTest): Error Device 1, UpLink Rule 2!! Len Test must be between 0 "
             "and 65535"}},
        RowCase{"TooManyRules",
                manyRules(1025),
                {"r.csv, line 1026: Device 1 would have more than 1024 UpLink rules"}}),
    test::CaseName{});

} // namespace
} // namespace velloran
