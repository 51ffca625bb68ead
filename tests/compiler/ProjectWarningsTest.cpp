#include "compiler/ProjectWarnings.h"

#include "CompileProject.h"
#include "Documents.h"
#include "common/XmlFile.h"
#include "compiler/BankCompiler.h"
#include "support/CaseName.h"
#include "support/FailureText.h"
#include "text/MessageCatalogue.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace velloran::compiler {
namespace {

using test::device;
using test::gatewayDocument;
using test::parGen;
using test::rule;

// A project beside others in a workspace's PROJECTS folder, as the configurator lays them out.
struct Workspace {
    test::TempDir root;
    std::filesystem::path projects = root.path() / "PROJECTS";

    std::filesystem::path project(const std::string& name, const std::string& parGenText) const {
        return root.write(std::filesystem::path("PROJECTS") / name / "ParGen.xml", parGenText).parent_path();
    }
};

// Nothing to warn of: the default server on the port it takes, EU868 private, a gateway EUI of its own.
const std::string Quiet = "<LoRaWAN_Server_Port_Up>1700</LoRaWAN_Server_Port_Up>"
                          "<LoRaWAN_Server_Port_Down>1700</LoRaWAN_Server_Port_Down>"
                          "<LoRaWAN_Gateway_EUI>00800000A0001234</LoRaWAN_Gateway_EUI>";
const std::string Eui = "<LoRaWAN_Gateway_EUI>00800000A0001234</LoRaWAN_Gateway_EUI>";

std::string element(const std::string& name, const std::string& text) {
    return "<" + name + ">" + text + "</" + name + ">";
}

Failure portUp(const std::string& port) {
    return Failure::warning(msg::DefaultServerPortUpUnused, {port, "eu1.cloud.thethings.network", 1700});
}
Failure portDown(const std::string& port) {
    return Failure::warning(msg::DefaultServerPortDownUnused, {port, "eu1.cloud.thethings.network", 1700});
}
const Failure As923Public = Failure::warning(msg::As923RunsPublic, {});
Failure defaultEui(const std::string& id) {
    return Failure::warning(msg::GatewayEuiDefault, {id});
}
Failure sharedWith(const std::string& project) {
    return Failure::warning(msg::GatewayEuiSharedWith, {"00800000A0001234", project});
}

struct ParameterCase {
    std::string name;
    std::string elements;                          // of the project's ParGen.xml
    std::map<std::string, std::string> neighbours; // project folders beside it and their ParGen.xml
    std::vector<Failure> warnings;
};

class ParameterWarnings : public ::testing::TestWithParam<ParameterCase> {};

TEST_P(ParameterWarnings, WarnOfWhatThePacketForwarderCannotUseAsMeant) {
    const ParameterCase& c = GetParam();
    const Workspace workspace;
    const auto project = workspace.project("Plant1", parGen(c.elements));
    for (const auto& [name, text] : c.neighbours)
        workspace.project(name, text);
    const ProjectWarnings found = BankCompiler(project).warnings();
    EXPECT_EQ(found.parameters, c.warnings);
    EXPECT_EQ(found.gatewayRules, std::vector<Failure>{});
}

const std::string Server = "LoRaWAN_Server_Address";
const std::string PortUp = "LoRaWAN_Server_Port_Up";
const std::string PortDown = "LoRaWAN_Server_Port_Down";
const std::string Band = "LoRaWAN_RF_Band";
const std::string Type = "LoRaWAN_Network_Type";
const std::string GatewayEui = "LoRaWAN_Gateway_EUI";
const std::string EndNode = element("LoRaWAN_Mode", "End Node");

INSTANTIATE_TEST_SUITE_P(
    Cases, ParameterWarnings,
    ::testing::Values(
        ParameterCase{"NothingToWarnOf", Quiet, {}, {}},
        // a new project: the default server on the default port, no gateway EUI
        ParameterCase{
            "NewProject", "", {}, {portUp("1780"), portDown("1780"), defaultEui("AA555A0000000000")}},
        ParameterCase{"DefaultServerUpOnly", Eui + element(PortDown, "1700"), {}, {portUp("1780")}},
        ParameterCase{"DefaultServerDownOnlyBlanksAround",
                      Eui + element(PortUp, " 1700 ") + element(PortDown, " 1701\t"),
                      {},
                      {portDown("1701")}},
        ParameterCase{"DefaultServerInCapitals",
                      Eui + element(Server, "EU1.Cloud.TheThings.Network"),
                      {},
                      {portUp("1780"), portDown("1780")}},
        ParameterCase{"OtherServerAnyPort", Eui + element(Server, "lns.example.org"), {}, {}},
        // refused by the checks, which say why
        ParameterCase{
            "PortThatIsNoPort", Eui + element(PortUp, "17000000") + element(PortDown, "1700"), {}, {}},
        ParameterCase{
            "As923Private", Quiet + element(Band, "AS923") + element(Type, "Private"), {}, {As923Public}},
        ParameterCase{"As923Public", Quiet + element(Band, "AS923") + element(Type, "Public"), {}, {}},
        ParameterCase{"Kr920Private", Quiet + element(Band, "KR920") + element(Type, "Private"), {}, {}},
        ParameterCase{"EmptyEuiOtherBand",
                      element(PortUp, "1700") + element(PortDown, "1700") + element(Band, "US915"),
                      {},
                      {defaultEui("AA555A0000000001")}},
        ParameterCase{"EuiOfBlanks",
                      element(PortUp, "1700") + element(PortDown, "1700") + element(GatewayEui, "  "),
                      {},
                      {defaultEui("AA555A0000000000")}},
        // in end-node mode the converter is a device: the forwarder's settings are not the user's
        ParameterCase{"EndNodeMode", EndNode + element(Band, "AS923") + element(Type, "Private"), {}, {}},
        ParameterCase{"EuiSharedByNeighbours",
                      Quiet,
                      {{"Plant2", parGen(element(GatewayEui, " 00800000a0001234 "))},
                       {"Plant0", parGen(Quiet)},
                       {"Plant3", parGen(element(GatewayEui, "00800000A0001235"))},
                       {"Spare", parGen(Quiet + EndNode)},
                       {"Broken", "<Par_Gen><LoRaWAN_Gateway_EUI>00800000A0001234</Par_Gen>"}},
                      {sharedWith("Plant0"), sharedWith("Plant2")}}),
    test::CaseName{});

// A folder named with a separator at its end is the same project: its neighbours are still found, and
// it is not a neighbour of itself.
TEST(ProjectWarnings, AFolderNamedWithATrailingSeparatorIsTheSameProject) {
    const Workspace workspace;
    const auto project = workspace.project("Plant1", parGen(Quiet));
    workspace.project("Plant2", parGen(Quiet));
    const auto named = project.string() + static_cast<char>(std::filesystem::path::preferred_separator);
    EXPECT_EQ(BankCompiler(named).warnings().parameters, std::vector<Failure>{sharedWith("Plant2")});
}

// Beside a project, what holds no parameter document is no project.
TEST(ProjectWarnings, WhatHoldsNoParameterDocumentIsPassedOver) {
    const Workspace workspace;
    const auto project = workspace.project("Plant1", parGen(Quiet));
    workspace.root.write("PROJECTS/notes.txt", "00800000A0001234");
    workspace.root.write("PROJECTS/Plant2/ParGen.xml/inside", "a folder where the document belongs");
    EXPECT_EQ(BankCompiler(project).warnings().all(), std::vector<Failure>{});
}

std::string up(int position) {
    return rule(R"(Enable="Y" Port="1" StartBit="0" NumberBits="4" PositionBit=")" +
                std::to_string(position) + "\"");
}

struct RulesCase {
    std::string name;
    std::string parGenElements;
    std::string devices;
    std::vector<Failure> warnings;
};

class RuleWarnings : public ::testing::TestWithParam<RulesCase> {};

// Only a project that compiles has compiled rules to compare; check says why the others do not.
TEST_P(RuleWarnings, WarnOfRulesWritingTheSameBytes) {
    const RulesCase& c = GetParam();
    const Workspace workspace;
    const auto project = workspace.project("Plant1", parGen(c.parGenElements));
    workspace.root.write("PROJECTS/Plant1/LoRaWAN_Gateway.xml", gatewayDocument(c.devices));
    const ProjectWarnings found = BankCompiler(project).warnings();
    EXPECT_EQ(found.parameters, std::vector<Failure>{});
    EXPECT_EQ(found.gatewayRules, c.warnings);
}

const std::string On = R"(Enable="Y")";

INSTANTIATE_TEST_SUITE_P(
    Cases, RuleWarnings,
    ::testing::Values(RulesCase{"Apart", Quiet, device(On, up(10)) + device(On, up(14)), {}},
                      RulesCase{"SameBytes",
                                Quiet,
                                device(On, up(10)) + device(On, up(12)),
                                {Failure::warning(msg::MapOverlap, {1, 1, 10, 13, 2, 1, 12, 15})}},
                      RulesCase{"SameBytesOfAProjectThatDoesNotCompile",
                                Quiet + element("MODBUS_SLAVE_IDDEVICE", "0"),
                                device(On, up(10)) + device(On, up(12)),
                                {}}),
    test::CaseName{});

// The editors judge what they show before saving it: their record and document stand in for the files.
TEST(ProjectWarnings, AnEditorsUnsavedDocumentsStandInForTheFiles) {
    const Workspace workspace;
    const auto project = workspace.project("Plant1", parGen(Quiet + element(Band, "AS923")));
    workspace.root.write("PROJECTS/Plant1/LoRaWAN_Gateway.xml", gatewayDocument(device(On, up(10))));
    ParGenRecord shown;
    shown.LoRaWAN_Server_Port_Up = shown.LoRaWAN_Server_Port_Down = "1700";
    const auto rules = parseXmlText(gatewayDocument(device(On, up(10)) + device(On, up(11))));
    const ProjectWarnings found = BankCompiler(project).warnings({&shown, rules.get()});
    EXPECT_EQ(found.parameters, std::vector<Failure>{defaultEui("AA555A0000000000")});
    EXPECT_EQ(found.gatewayRules,
              (std::vector<Failure>{Failure::warning(msg::MapOverlap, {1, 1, 10, 13, 2, 1, 11, 14})}));
}

} // namespace
} // namespace velloran::compiler
