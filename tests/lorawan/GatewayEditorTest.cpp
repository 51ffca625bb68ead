#include "lorawan/GatewayEditor.h"

#include "GatewayXml.h"
#include "cli/Commands.h"
#include "common/ProjectLock.h"
#include "common/Utf.h"
#include "support/CaseName.h"
#include "support/CommandRun.h"
#include "support/TempDir.h"
#include "text/MessageCatalogue.h"

#include <gtest/gtest.h>

#include <cctype>
#include <deque>
#include <future>
#include <optional>
#include <thread>
#include <tuple>

namespace velloran {
namespace {

namespace fs = std::filesystem;

// Answers questions and confirmations from a script (No when it runs out) and records every box.
class ScriptedQuestions final : public GridQuestions {
public:
    bool ask(const Question& question) override {
        asked.push_back(question);
        if (answers.empty())
            return false;
        const bool yes = answers.front();
        answers.pop_front();
        return yes;
    }
    bool confirm(const Question& question) override { return ask(question); }
    void refuse(const Failure& error) override { refused.push_back(error); }
    ChangedFileChoice changedElsewhere(const Question& question) override {
        asked.push_back(question);
        if (choices.empty())
            return ChangedFileChoice::GoBack;
        const auto choice = choices.front();
        choices.pop_front();
        return choice;
    }

    std::deque<bool> answers;
    std::deque<ChangedFileChoice> choices;
    std::vector<Question> asked;
    std::vector<MessageText> refused; // as the user is told them
};

const std::string OTAA = "Over-the-Air Activation [OTAA]";
const std::string ABP = "Activation by Personalization [ABP]";

// Device i named "d<i>" with i uplink rules named "u<i>.<k>".
std::string numberedDevice(int i, const std::string& method = ABP) {
    std::string uplinks;
    for (int k = 1; k <= i; ++k)
        uplinks += test::ruleXml(
            test::with(test::CompleteUplink, "Mnemonic", "u" + std::to_string(i) + "." + std::to_string(k)));
    auto attributes = test::with(test::CompleteDevice, "DeviceName", "d" + std::to_string(i));
    attributes = test::with(attributes, "DeviceEUI", "70B3D57ED000000" + std::to_string(i));
    attributes = test::with(attributes, "DeviceAddress", "2601100" + std::to_string(i));
    return test::deviceXml(test::with(attributes, "ActivationMethod", method), uplinks,
                           test::ruleXml(test::CompleteDownlink));
}

class Editor : public ::testing::Test {
protected:
    GatewayLoad open(const std::string& document, const std::string& parGen = "") {
        if (!parGen.empty())
            dir.write("ParGen.xml", parGen);
        dir.write("LoRaWAN_Gateway.xml", document);
        return editor.open(dir.path());
    }
    void openDevices(int count) {
        std::string list;
        for (int i = 1; i <= count; ++i)
            list += numberedDevice(i);
        ASSERT_TRUE(open(test::gatewayXml(list)).complete());
    }
    const std::string& cell(GridId id, int row, int column) const {
        return editor.grid(id).text(row, column);
    }
    bool readOnly(int row, int column) const { return editor.grid(DeviceGrid).at(row, column).readOnly; }
    std::string fileText() const { return test::readFile(dir.path() / "LoRaWAN_Gateway.xml"); }
    void type(GridId id, int row, int column, const std::string& text) {
        editor.Grid_Enter(id);
        ASSERT_TRUE(editor.setCell(id, row, column, text));
        editor.Grid_Exit(id);
    }

    test::TempDir dir;
    RowClipboard clipboard;
    GatewayEditor editor{clipboard};
    ScriptedQuestions questions;
};

constexpr int Mnemonic = 10; // of both rule tables
constexpr int DeviceName = 4;

TEST_F(Editor, OpeningShowsTheRecordsTheFirstDevicesRulesAndTheKeyCells) {
    ASSERT_TRUE(open(test::gatewayXml(numberedDevice(1, OTAA) + numberedDevice(2))).complete());
    EXPECT_EQ(cell(DeviceGrid, 0, DeviceName), "d1");
    EXPECT_EQ(cell(DeviceGrid, 0, EnableColumn), "Y");
    EXPECT_EQ(cell(UplinkGrid, 0, Mnemonic), "u1.1");
    EXPECT_EQ(cell(UplinkGrid, 1, EnableColumn), "Y") << "a cleared rule row";
    EXPECT_EQ(cell(DownlinkGrid, 0, 5), "Y");
    EXPECT_EQ(cell(DownlinkGrid, 1, 5), "N");
    EXPECT_TRUE(readOnly(0, NetSessKeyColumn) && readOnly(0, AppSessKeyColumn) && !readOnly(0, AppKeyColumn));
    EXPECT_TRUE(!readOnly(1, NetSessKeyColumn) && !readOnly(1, AppSessKeyColumn) &&
                readOnly(1, AppKeyColumn));
    EXPECT_TRUE(readOnly(2, AppKeyColumn)) << "a row without method is treated as ABP";
    EXPECT_EQ(editor.lastGrid(), DeviceGrid);
    EXPECT_FALSE(editor.changed());
}

TEST_F(Editor, ChoosingTheMethodSwapsWhichKeysMayBeTyped) {
    openDevices(1);
    EXPECT_FALSE(editor.setCell(DeviceGrid, 0, AppKeyColumn, "1"));
    ASSERT_TRUE(editor.setCell(DeviceGrid, 0, ActMethodColumn, OTAA));
    EXPECT_TRUE(editor.setCell(DeviceGrid, 0, AppKeyColumn, "1"));
    EXPECT_FALSE(editor.setCell(DeviceGrid, 0, NetSessKeyColumn, "1"));
    ASSERT_TRUE(editor.setCell(DeviceGrid, 0, ActMethodColumn, ABP));
    EXPECT_TRUE(editor.setCell(DeviceGrid, 0, AppSessKeyColumn, "1"));
    EXPECT_TRUE(editor.changed());
}

TEST_F(Editor, ReopeningAnotherProjectShowsNothingOfThePreviousOne) {
    openDevices(3);
    test::TempDir other;
    editor.open(other.path());
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(editor.grid(DeviceGrid).rowTexts(row),
                  (std::vector<std::string>{"Y", "", "", "", "", "", "", "", "", "", "", "", ""}));
    EXPECT_EQ(editor.devices()[0], TDeviceLoRa{});
}

TEST_F(Editor, DeletingDeviceRowThreeOfFiveMovesTheRestUpWithTheirRules) {
    openDevices(5);
    questions.answers = {true};
    editor.deleteRow(2, questions);
    EXPECT_EQ(questions.asked, (std::vector<Question>{{{msg::DeleteDeviceRowQuestion, {3}}}}));
    EXPECT_EQ(cell(DeviceGrid, 2, DeviceName), "d4");
    EXPECT_EQ(cell(DeviceGrid, 3, DeviceName), "d5");
    EXPECT_EQ(cell(DeviceGrid, 4, DeviceName), "");
    EXPECT_EQ(editor.devices()[2].UpLinkRules.size(), 4u);
    EXPECT_EQ(editor.devices()[3].UpLinkRules.size(), 5u);
    EXPECT_EQ(editor.devices()[4], TDeviceLoRa{});
    EXPECT_EQ(editor.shownDevice(), 2);
    EXPECT_EQ(cell(UplinkGrid, 3, Mnemonic), "u4.4") << "the rule tables show the device now in row 3";
    EXPECT_EQ(cell(DeviceGrid, 999, EnableColumn), "Y");
}

TEST_F(Editor, AnsweringNoDeletesNothing) {
    openDevices(2);
    editor.deleteRow(0, questions);
    EXPECT_EQ(cell(DeviceGrid, 0, DeviceName), "d1");
    EXPECT_EQ(editor.devices()[0].DeviceName, "d1");
    EXPECT_FALSE(editor.changed());
}

TEST_F(Editor, InsertingAboveADeviceWithRulesLeavesItsRulesWithIt) {
    openDevices(2);
    ASSERT_TRUE(editor.selectDevice(1, questions));
    editor.insertRow(1, questions);
    EXPECT_TRUE(questions.asked.empty());
    EXPECT_EQ(cell(DeviceGrid, 1, DeviceName), "");
    EXPECT_EQ(cell(DeviceGrid, 2, DeviceName), "d2");
    EXPECT_EQ(editor.devices()[1], TDeviceLoRa{});
    EXPECT_EQ(editor.devices()[2].UpLinkRules.size(), 2u);
    EXPECT_EQ(editor.shownDevice(), 1);
    EXPECT_EQ(cell(UplinkGrid, 0, Mnemonic), "") << "the new device has no rules";
}

TEST_F(Editor, InsertingAsksBeforePushingALastRowWithDataOut) {
    openDevices(1);
    type(DeviceGrid, 999, DeviceName, "last");
    editor.insertRow(0, questions);
    EXPECT_EQ(questions.asked, (std::vector<Question>{{{msg::LastRowPushedOut, {1000}}}}));
    EXPECT_EQ(cell(DeviceGrid, 0, DeviceName), "d1") << "No inserts nothing";

    editor.Grid_Enter(UplinkGrid);
    type(UplinkGrid, 1023, Mnemonic, "last rule");
    questions.answers = {true};
    editor.insertRow(0, questions);
    EXPECT_EQ(questions.asked.back(), (Question{{msg::LastRowPushedOut, {1024}}}));
    EXPECT_EQ(cell(UplinkGrid, 1, Mnemonic), "u1.1");
}

TEST_F(Editor, DeletingARuleRowKeepsTheOthersInOrder) {
    openDevices(3);
    ASSERT_TRUE(editor.selectDevice(2, questions));
    editor.Grid_Enter(UplinkGrid);
    questions.answers = {true};
    editor.deleteRow(1, questions);
    EXPECT_EQ(questions.asked, (std::vector<Question>{{{msg::DeleteUplinkRowQuestion, {2}}}}));
    ASSERT_EQ(editor.devices()[2].UpLinkRules.size(), 2u);
    EXPECT_EQ(editor.devices()[2].UpLinkRules[1].Mnemonic, "u3.3");
    EXPECT_EQ(cell(UplinkGrid, 1023, EnableColumn), "Y");
}

// A rule table is copied into the records as far as its first row that ends the list.
struct StopCase {
    const char* name;
    GridId grid;
    int column; // the one cell typed into the second row, after emptying it
    bool endsList;
};

class EditorStopRow : public Editor, public ::testing::WithParamInterface<StopCase> {};

TEST_P(EditorStopRow, EndsTheListWhenItsKeyCellsAreBlank) {
    const auto& c = GetParam();
    ASSERT_TRUE(open(test::gatewayXml(test::deviceXml(
                         test::CompleteDevice,
                         test::ruleXml(test::CompleteUplink) + test::ruleXml(test::CompleteUplink) +
                             test::ruleXml(test::CompleteUplink),
                         test::ruleXml(test::CompleteDownlink) + test::ruleXml(test::CompleteDownlink) +
                             test::ruleXml(test::CompleteDownlink))))
                    .complete());
    editor.Grid_Enter(c.grid);
    for (int column = 2; column <= Mnemonic; ++column) {
        if (editor.grid(c.grid).kind(column) == CellKind::Text) {
            ASSERT_TRUE(editor.setCell(c.grid, 1, column, column == c.column ? "7" : " "));
        }
    }
    editor.Grid_Exit(c.grid);
    const auto& rules =
        c.grid == UplinkGrid ? editor.devices()[0].UpLinkRules : editor.devices()[0].DownLinkRules;
    EXPECT_EQ(rules.size(), c.endsList ? 1u : 3u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EditorStopRow,
    ::testing::Values(StopCase{"UplinkOnlyMnemonic", UplinkGrid, Mnemonic, true},
                      StopCase{"UplinkStartTestKeepsGoing", UplinkGrid, StartTestColumn, false},
                      StopCase{"UplinkPortKeepsGoing", UplinkGrid, PortColumn, false},
                      StopCase{"DownlinkOnlyMnemonic", DownlinkGrid, Mnemonic, true},
                      StopCase{"DownlinkPortKeepsGoing", DownlinkGrid, PortColumn, false}),
    test::CaseName{});

TEST_F(Editor, RowsAfterAStopAreNamedBeforeAnotherDeviceIsShown) {
    openDevices(2);
    editor.Grid_Enter(UplinkGrid);
    editor.insertRow(0, questions); // row 1 blank: the rule of row 2 is no longer kept
    type(UplinkGrid, 3, Mnemonic, "typed");
    type(UplinkGrid, 4, PortColumn, "9");
    type(UplinkGrid, 5, Mnemonic, "more");
    EXPECT_TRUE(editor.devices()[0].UpLinkRules.empty());

    EXPECT_FALSE(editor.selectDevice(1, questions));
    EXPECT_EQ(questions.asked.back(), (Question{{msg::UplinkRowsNotKept, {1, "2, 4-6"}}}));
    EXPECT_EQ(editor.shownDevice(), 0);
    EXPECT_EQ(editor.goBackTo()->grid, UplinkGrid);
    EXPECT_EQ(editor.goBackTo()->row, 0);
    EXPECT_EQ(cell(UplinkGrid, 1, Mnemonic), "u1.1") << "going back keeps the table as it was";

    type(UplinkGrid, 0, PortColumn, "4"); // fixed: the list runs on to row 3
    questions.answers = {true};
    EXPECT_TRUE(editor.selectDevice(1, questions));
    EXPECT_EQ(questions.asked.back(), (Question{{msg::UplinkRowsNotKept, {3, "4-6"}}}));
    ASSERT_EQ(editor.devices()[0].UpLinkRules.size(), 2u);
    EXPECT_EQ(editor.devices()[0].UpLinkRules[1].Mnemonic, "u1.1");
}

TEST_F(Editor, CopyRowPastesOnlyIntoItsOwnTable) {
    openDevices(2);
    editor.Grid_Enter(UplinkGrid);
    editor.copyRow(0);
    editor.Grid_Enter(DownlinkGrid);
    editor.pasteRow(1, questions);
    editor.Grid_Enter(DeviceGrid);
    editor.pasteRow(2, questions);
    EXPECT_EQ(questions.refused,
              (std::vector<MessageText>{{msg::NothingCopied, {}}, {msg::NothingCopied, {}}}));
    EXPECT_EQ(editor.devices()[0].DownLinkRules.size(), 1u);
}

TEST_F(Editor, PasteRefusesAClipboardAnotherTableFilledSinceTheCopy) {
    openDevices(1);
    editor.copyRow(0);
    GatewayEditor other{clipboard};
    other.Grid_Enter(UplinkGrid);
    other.copyRow(0);
    editor.pasteRow(1, questions);
    EXPECT_EQ(questions.refused, (std::vector<MessageText>{{msg::ClipboardDoesNotFit, {}}}));
    EXPECT_EQ(cell(DeviceGrid, 1, DeviceName), "");
}

TEST_F(Editor, PasteAsksOnlyWhenTheRowHoldsText) {
    openDevices(1);
    editor.Grid_Enter(UplinkGrid);
    editor.copyRow(0);
    ASSERT_TRUE(editor.setCell(UplinkGrid, 1, EnableColumn, "N")); // only check boxes differ
    editor.pasteRow(1, questions);
    EXPECT_TRUE(questions.asked.empty());
    EXPECT_EQ(editor.devices()[0].UpLinkRules.size(), 2u);

    editor.pasteRow(0, questions);
    EXPECT_EQ(questions.asked, (std::vector<Question>{{{msg::OverwriteRowQuestion, {}}}}));
    type(UplinkGrid, 2, Mnemonic, "kept");
    editor.pasteRow(2, questions);
    EXPECT_EQ(cell(UplinkGrid, 2, Mnemonic), "kept") << "No pastes nothing";
}

TEST_F(Editor, PastedDeviceRowTakesTheKeyCellsOfItsMethod) {
    ASSERT_TRUE(open(test::gatewayXml(numberedDevice(1, OTAA))).complete());
    ASSERT_TRUE(editor.setCell(DeviceGrid, 0, EnableColumn, "N"));
    editor.copyRow(0);
    editor.pasteRow(1, questions);
    EXPECT_TRUE(readOnly(1, NetSessKeyColumn) && !readOnly(1, AppKeyColumn));
    EXPECT_EQ(editor.devices()[1].DeviceName, "d1");
    EXPECT_FALSE(editor.devices()[1].Enable);
    EXPECT_TRUE(editor.devices()[1].UpLinkRules.empty()) << "a pasted row brings no rules";
}

TEST_F(Editor, OkSavesWhatTheTablesHold) {
    openDevices(2);
    type(DeviceGrid, 1, DeviceName, "renamed");
    ASSERT_TRUE(editor.selectDevice(1, questions));
    type(UplinkGrid, 0, Mnemonic, "edited");
    ASSERT_TRUE(editor.confirm(questions));
    EXPECT_TRUE(questions.asked.empty());
    DeviceList saved;
    ASSERT_TRUE(Load_Configuration(saved, dir.path() / "LoRaWAN_Gateway.xml", true).complete());
    EXPECT_EQ(saved[1].DeviceName, "renamed");
    EXPECT_EQ(saved[1].UpLinkRules[0].Mnemonic, "edited");
    EXPECT_EQ(saved[1].UpLinkRules.size(), 2u);
}

constexpr int DevAddColumn = 9;

// Type 7, NwkID 1: FE000081 to FE0000FF to give. OK fills the blank addresses; with a NetID that is
// none it says so and saves nothing.
TEST_F(Editor, OkGivesTheNetIdsLowestFreeAddressesOrSaysWhyNot) {
    std::string list;
    for (int i = 1; i <= 3; ++i)
        list += numberedDevice(i, OTAA);
    const std::string document = test::gatewayXml(list);
    ASSERT_TRUE(open(document, test::parGenXml("<LoRaWAN_NetID>E00001</LoRaWAN_NetID>")).complete());
    type(DeviceGrid, 0, DevAddColumn, "FE000081");
    type(DeviceGrid, 1, DevAddColumn, "");
    type(DeviceGrid, 2, DevAddColumn, "");
    ASSERT_TRUE(editor.confirm(questions)) << questions.refused.size();
    EXPECT_EQ(cell(DeviceGrid, 1, DevAddColumn), "FE000082");
    EXPECT_EQ(cell(DeviceGrid, 2, DevAddColumn), "FE000083");

    ASSERT_TRUE(open(document, test::parGenXml("<LoRaWAN_NetID>E0000</LoRaWAN_NetID>")).complete());
    type(DeviceGrid, 1, DevAddColumn, "");
    EXPECT_FALSE(editor.confirm(questions));
    ASSERT_EQ(questions.refused.size(), 1u);
    EXPECT_EQ(questions.refused[0], (Failure{msg::NetIdUnusable, {std::string("E0000"), std::int64_t{6}}}));
    EXPECT_EQ(fileText(), document);
}

// A source that fails leaves every key as it was and says so.
TEST_F(Editor, GeneratingKeysFromAFailingSourceChangesNothing) {
    openDevices(1);
    type(DeviceGrid, 0, NetSessKeyColumn, "");
    const KeyGenerator failing([](std::span<std::uint8_t>) -> Result<void> {
        return Failure{msg::RandomSourceFailed, {std::string("no entropy")}};
    });
    editor.generateKeys({0}, questions, failing);
    EXPECT_EQ(questions.asked.size(), 1u) << "about the session key the device holds";
    ASSERT_EQ(questions.refused.size(), 1u);
    EXPECT_EQ(questions.refused[0].message, msg::RandomSourceFailed);
    EXPECT_EQ(cell(DeviceGrid, 0, NetSessKeyColumn), "");
    EXPECT_EQ(cell(DeviceGrid, 0, AppSessKeyColumn), "101112131415161718191A1B1C1D1E1F");
}

// An import adds a device while the editor is open; OK then asks, and each answer does what it says.
TEST_F(Editor, OkAfterAnImportAsksAndGoesBackByDefault) {
    for (const auto choice :
         {std::optional<ChangedFileChoice>(), std::optional(ChangedFileChoice::GoBack),
          std::optional(ChangedFileChoice::Reload), std::optional(ChangedFileChoice::Overwrite)}) {
        openDevices(3);
        type(DeviceGrid, 0, DeviceName, "edited here");
        const fs::path list = dir.write(
            "more.csv",
            "Enable;DeviceEUI;JoinEUI;DeviceName;ActivationMethod;NetworkSessionKey;ApplicationSessionKey;"
            "ApplicationKey;DeviceAddress;Class;DiagTimeOut\nY;70B3D57ED00000AA;0000000000000001;imported;"
            "Activation by Personalization [ABP];000102030405060708090A0B0C0D0E0F;"
            "F0E0D0C0B0A090807060504030201000;;260100AA;C;60000\n");
        const auto imported =
            test::runCommand(cli::runDevices, {"import", dir.path().string(), list.string()});
        ASSERT_EQ(imported.exitCode, 0) << imported.err;
        const std::string afterImport = fileText();
        questions.choices.clear();
        if (choice)
            questions.choices.push_back(*choice);

        const bool saved = editor.confirm(questions);

        EXPECT_EQ(questions.asked.back(),
                  (Question{{msg::FileChangedElsewhere, {(dir.path() / "LoRaWAN_Gateway.xml").string()}},
                            {msg::ChangedFileQuestion, {}}}));
        EXPECT_EQ(saved, choice == ChangedFileChoice::Overwrite);
        if (choice == ChangedFileChoice::Overwrite) {
            EXPECT_NE(fileText().find("edited here"), std::string::npos);
            EXPECT_EQ(fileText().find("imported"), std::string::npos);
            continue;
        }
        EXPECT_EQ(fileText(), afterImport);
        if (choice == ChangedFileChoice::Reload) {
            EXPECT_EQ(cell(DeviceGrid, 3, DeviceName), "imported");
            EXPECT_EQ(cell(DeviceGrid, 0, DeviceName), "d1");
            ASSERT_TRUE(editor.confirm(questions)) << "the reloaded file is the one on disk";
        } else {
            EXPECT_EQ(cell(DeviceGrid, 0, DeviceName), "edited here");
        }
    }
}

// Another writer holding the project makes OK fail with its name, and nothing is written.
TEST_F(Editor, OkWhileAnotherWriterHoldsTheProjectIsRefused) {
    openDevices(1);
    type(DeviceGrid, 0, DeviceName, "edited here");
    const std::string before = fileText();
    std::promise<void> held, release;
    std::thread holder([&] {
        const auto lock = ProjectLock::take(dir.path());
        held.set_value();
        release.get_future().wait();
    });
    held.get_future().wait();
    EXPECT_FALSE(editor.confirm(questions));
    release.set_value();
    holder.join();
    ASSERT_EQ(questions.refused.size(), 1u);
    EXPECT_EQ(questions.refused[0].message, msg::ProjectBusyBy);
    EXPECT_EQ(fileText(), before);
    EXPECT_TRUE(editor.confirm(questions));
}

TEST_F(Editor, OkRefusesInvalidRecordsAndWritesNothing) {
    openDevices(1);
    const std::string before = fileText();
    type(DeviceGrid, 0, DeviceEUIColumn, "1");
    EXPECT_FALSE(editor.confirm(questions));
    EXPECT_EQ(questions.refused, (std::vector<MessageText>{{msg::DeviceEuiLength, {1}}}));
    EXPECT_EQ(fileText(), before);
}

TEST_F(Editor, OkNamesDevicesAfterABlankEUIAndGoesBackOnNo) {
    openDevices(3);
    const std::string before = fileText();
    type(DeviceGrid, 1, DeviceEUIColumn, "");
    EXPECT_FALSE(editor.confirm(questions));
    EXPECT_EQ(questions.asked.back(), (Question{{msg::DeviceRowsNotSaved, {2, "2-3"}}}));
    EXPECT_EQ(editor.goBackTo()->row, 1);
    EXPECT_EQ(fileText(), before);
    questions.answers = {true};
    EXPECT_TRUE(editor.confirm(questions));
    EXPECT_EQ(savedDeviceCount([&] {
                  DeviceList saved;
                  Load_Configuration(saved, dir.path() / "LoRaWAN_Gateway.xml", true);
                  return saved;
              }()),
              1);
}

// Warnings never refuse records: OK shows them with the question and saves only when the user accepts.
TEST_F(Editor, OkShowsTheWarningsOfTheRecordsShownAndSavesOnlyWhenAccepted) {
    openDevices(2);
    type(DeviceGrid, 0, DeviceName, "edited here");
    const std::string before = fileText();
    const Failure warning = Failure::warning(msg::MapOverlap, {1, 1, 10, 13, 2, 1, 12, 15});
    std::vector<std::string> judged;
    const auto warningsOf = [&](const DeviceList& records) {
        judged.push_back(records[0].DeviceName);
        return std::vector<Failure>{warning};
    };
    EXPECT_FALSE(editor.confirm(questions, warningsOf));
    EXPECT_EQ(questions.asked.back(), (Question{warning, {msg::SaveDespiteWarnings, {}}}));
    EXPECT_EQ(fileText(), before);

    questions.answers = {true};
    EXPECT_TRUE(editor.confirm(questions, warningsOf));
    EXPECT_NE(fileText(), before);
    EXPECT_EQ(judged, (std::vector<std::string>{"edited here", "edited here"}));

    questions.asked.clear();
    EXPECT_TRUE(editor.confirm(questions, [](const DeviceList&) { return std::vector<Failure>{}; }));
    EXPECT_TRUE(questions.asked.empty()) << "no warning, no question";
}

TEST_F(Editor, FileNotReadWholeIsReplacedOnlyWhenConfirmed) {
    const std::string document = test::gatewayXml(numberedDevice(1) + "<LoRaWAN_Device/>");
    ASSERT_FALSE(open(document).complete());
    EXPECT_FALSE(editor.confirm(questions));
    ASSERT_EQ(questions.asked.size(), 1u);
    EXPECT_EQ(questions.asked[0][0].message, msg::FileUnreadableAtOpening);
    EXPECT_EQ(questions.asked[0][1].message, msg::ReplaceWithValuesShown);
    EXPECT_EQ(fileText(), document);
    questions.answers = {true};
    EXPECT_TRUE(editor.confirm(questions));
    EXPECT_NE(fileText(), document);
}

TEST_F(Editor, EndNodeRulesBelongToRecordZeroAndRowButtonsActOnTheFirstTab) {
    ASSERT_TRUE(open(test::gatewayXml(numberedDevice(1) + numberedDevice(2)),
                     test::parGenXml("<LoRaWAN_Mode>End Node</LoRaWAN_Mode>"))
                    .complete());
    EXPECT_FALSE(editor.modeMaster());
    EXPECT_EQ(editor.lastGrid(), DownlinkGrid);
    EXPECT_EQ(cell(DeviceGrid, 1, DeviceName), "");
    questions.answers = {true};
    editor.insertRow(0, questions);
    EXPECT_EQ(editor.devices()[0].DownLinkRules.size(), 0u) << "the inserted blank row ends the list";
    type(DownlinkGrid, 0, PortColumn, "8");
    EXPECT_EQ(editor.devices()[0].DownLinkRules.size(), 2u);
    EXPECT_FALSE(editor.confirm(questions));
    EXPECT_EQ(questions.refused, (std::vector<MessageText>{{msg::DownlinkStartByteOutOfRange, {1, 1}}}))
        << "the container's rules are checked";
    for (int column : {3, 4, 9})
        type(DownlinkGrid, 0, column, "1");
    ASSERT_TRUE(editor.confirm(questions));
    DeviceList saved;
    ASSERT_TRUE(Load_Configuration(saved, dir.path() / "LoRaWAN_Gateway.xml", false).complete());
    EXPECT_EQ(saved[0].DownLinkRules[0].Port, "8");
}

// A device list file of our format: the attribute names, then one row per device.
CsvTable deviceFile(const std::vector<test::Attributes>& rows) {
    std::string text;
    for (const auto& [name, value] : rows.front())
        text += name + ";";
    text.back() = '\n';
    for (const auto& row : rows) {
        for (const auto& [name, value] : row)
            text += value + ";";
        text.back() = '\n';
    }
    auto table = readCsv(text, "list.csv");
    EXPECT_TRUE(table);
    return table.value();
}

// A device of its own Device EUI and, from its last hexadecimal digit, Device Address.
test::Attributes device(const std::string& eui, const std::string& name) {
    const std::string digits = std::string(trimmed(eui));
    const char last = std::isxdigit(static_cast<unsigned char>(digits.back())) ? digits.back() : '0';
    const std::string address = "2601200" + std::string(1, last);
    return test::with(test::with(test::with(test::CompleteDevice, "DeviceEUI", eui), "DeviceName", name),
                      "DeviceAddress", address);
}

TEST_F(Editor, ImportedDevicesMergeWithWhatTheTablesShowAndWaitForOK) {
    openDevices(2);
    const std::string before = fileText();
    // typed but not yet stored: the import takes the tables as they stand
    ASSERT_TRUE(editor.setCell(DeviceGrid, 0, DeviceName, "typed"));
    const auto imported = editor.importDevices(
        deviceFile({device("70b3d57ed0000002 ", "renamed"), device("70B3D57ED0000009", "new")}), "list.csv");
    ASSERT_TRUE(imported);
    EXPECT_TRUE(imported.value().rowFailures.empty());
    EXPECT_EQ(std::make_tuple(imported.value().updated, imported.value().added, imported.value().devices),
              std::make_tuple(1, 1, 3));
    EXPECT_EQ(cell(DeviceGrid, 0, DeviceName), "typed");
    EXPECT_EQ(cell(DeviceGrid, 1, DeviceName), "renamed");
    EXPECT_EQ(cell(DeviceGrid, 2, DeviceName), "new");
    EXPECT_EQ(editor.devices()[1].UpLinkRules.size(), 2u) << "an updated device keeps its rules";
    EXPECT_EQ(cell(UplinkGrid, 0, Mnemonic), "u1.1");
    EXPECT_TRUE(editor.changed());
    EXPECT_EQ(fileText(), before) << "only OK saves";
    ASSERT_TRUE(editor.confirm(questions));
    DeviceList saved;
    ASSERT_TRUE(Load_Configuration(saved, dir.path() / "LoRaWAN_Gateway.xml", true).complete());
    EXPECT_EQ(saved[2].DeviceName, "new");
}

TEST_F(Editor, AFailingRowOrEndNodeModeChangesNothing) {
    openDevices(1);
    const auto imported = editor.importDevices(
        deviceFile({device("70B3D57ED0000009", "new"), device("XYZ", "bad")}), "list.csv");
    ASSERT_TRUE(imported);
    ASSERT_EQ(imported.value().rowFailures.size(), 1u);
    EXPECT_EQ(imported.value().rowFailures[0].where,
              (Failure{msg::ListRowColumnAt, {"list.csv", 3, 2, "DeviceEUI"}}));
    EXPECT_EQ(cell(DeviceGrid, 1, DeviceName), "");
    EXPECT_EQ(editor.devices()[1], TDeviceLoRa{});
    EXPECT_FALSE(editor.changed());

    ASSERT_TRUE(
        open(test::gatewayXml(""), test::parGenXml("<LoRaWAN_Mode>End Node</LoRaWAN_Mode>")).complete());
    ASSERT_FALSE(editor.modeMaster());
    const auto refused = editor.importDevices(deviceFile({device("70B3D57ED0000009", "new")}), "list.csv");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), (Failure{msg::ListEndNode, {}}));
}

TEST_F(Editor, ImportedRulesReplaceTheListsTheRuleTablesShow) {
    openDevices(2);
    const auto file = readCsv("DeviceEUI;Direction;Enable;Port;StartTest;LenTest;HexTest;ValueTest;StartBit;"
                              "NumberBits;PositionBit;Mnemonic\n"
                              "70B3D57ED0000001;UpLink;Y;7;;;N;;0;2;40;imported\n",
                              "rules.csv");
    ASSERT_TRUE(file);
    const auto imported = editor.importRules(file.value(), "rules.csv");
    ASSERT_TRUE(imported);
    EXPECT_TRUE(imported.value().rowFailures.empty());
    EXPECT_EQ(cell(UplinkGrid, 0, Mnemonic), "imported");
    EXPECT_EQ(cell(UplinkGrid, 1, PortColumn), "") << "the device's other uplink rule is gone";
    EXPECT_EQ(cell(DownlinkGrid, 0, PortColumn), "") << "both lists are replaced";
    EXPECT_EQ(editor.devices()[1].UpLinkRules.size(), 2u)
        << "a device the file does not name keeps its rules";
    EXPECT_TRUE(editor.changed());
}

// Rows OK would not keep are dropped or overwritten by an import, so the user is asked first.
TEST_F(Editor, BeforeAnImportRowsThatWouldNotBeKeptAreAskedAbout) {
    openDevices(1);
    type(DeviceGrid, 2, DeviceName, "past the stop row");
    EXPECT_FALSE(editor.readyForImport(questions));
    EXPECT_EQ(questions.asked.back(), (Question{{msg::DeviceRowsNotSaved, {2, "3"}}}));
    ASSERT_TRUE(editor.goBackTo());
    EXPECT_EQ(editor.goBackTo()->row, 1);
    questions.answers = {true};
    EXPECT_TRUE(editor.readyForImport(questions));
}

TEST(RowRanges, RunsOfRowsShrinkToRanges) {
    EXPECT_EQ(rowRanges({3}), "3");
    EXPECT_EQ(rowRanges({3, 5, 6, 7, 9, 10}), "3, 5-7, 9-10");
}

} // namespace
} // namespace velloran
