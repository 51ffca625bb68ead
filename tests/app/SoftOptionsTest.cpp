#include "app/ProgramState.h"
#include "app/gui/TFAbout.h"
#include "app/gui/TFNew_Project.h"
#include "app/gui/TFOpenConf.h"
#include "app/gui/TFSoftOptions.h"
#include "app/gui/TFVelloranFirmWare.h"
#include "app/gui/WindowValues.h"
#include "params/gui/TFParGen.h"
#include "support/CaseName.h"
#include "support/LocalHttpServer.h"
#include "support/ModalDriver.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/TempDir.h"
#include "support/UserActions.h"
#include "text/Messages.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <filesystem>
#include <functional>

namespace velloran {
namespace {

namespace fs = std::filesystem;

constexpr int kWaitMs = 10000;

// The program's windows over a workspace of the test's own, driven by clicks as a user drives them.
class OptionsDialog : public ::testing::Test {
protected:
    test::TempDir dir;
    ProgramState state;
    Messages messages;
    test::ScriptedMessageBoxes boxes;
    std::unique_ptr<TFVelloranFirmWare> window;
    TFVelloranFirmWare::Windows windows;
    std::vector<QUrl> opened;

    void shipLanguages() {
        fs::create_directories(dir.path() / "LANGUAGE");
        for (const char* file :
             {"Deutsch.lng", "Deutsch.bmp", "Italiano.lng", "Italiano.bmp", "DefaultFlag.bmp"})
            fs::copy_file(fs::path(VELLORAN_LANGUAGES) / file, dir.path() / "LANGUAGE" / file);
    }
    void start() {
        fs::create_directories(dir.path() / "LANGUAGE");
        window = std::make_unique<TFVelloranFirmWare>(state, messages, boxes, dir.path());
        windows.newProject = new TFNew_Project(projectCreator(state), messages, boxes, window.get());
        windows.openConf =
            new TFOpenConf(state.run.Projects_Dir, state.run.Project_Dir, messages, window.get());
        windows.about = new TFAbout(state.run, window.get());
        windows.softOptions =
            new TFSoftOptions(state.settings, state.run.Language_Dir, messages, boxes, window.get());
        windows.parGen = new TFParGen(state.run.ParGen_File, messages, boxes, window.get());
        window->attachWindows(windows);
        for (const auto& open : std::initializer_list<std::function<void(std::function<void(const QUrl&)>)>>{
                 [this](auto opener) { window->setUrlOpener(opener); },
                 [this](auto opener) { windows.about->setUrlOpener(opener); },
                 [this](auto opener) { windows.softOptions->setUrlOpener(opener); }})
            open([this](const QUrl& url) { opened.push_back(url); });
    }
    TFSoftOptions* options() { return windows.softOptions; }
    template <class Widget = QWidget> Widget* in(QWidget* parent, const char* name) {
        auto* widget = parent->findChild<Widget*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    void click(QWidget* parent, const char* name) { QTest::mouseClick(in(parent, name), Qt::LeftButton); }
    QString text(QWidget* parent, const char* name) {
        return in<QWidget>(parent, name)->property("text").toString();
    }
    void showTab(const char* page) {
        auto* tabs = in<QTabWidget>(options(), "PC_Options");
        const int index = tabs->indexOf(in(options(), page));
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(index).center());
    }
    // Clicks Btn_Opz and acts in the dialog; a dialog the act left open is cancelled.
    void withOptions(const std::function<void()>& act) {
        test::whenShown(options(), [this, act] {
            act();
            if (options()->isVisible())
                click(options(), "Btn_Cancel");
        });
        click(window.get(), "Btn_Opz");
    }
    void chooseLanguage(const char* slotLabel, bool yes) {
        boxes.answerNext(yes);
        click(options(), slotLabel);
    }
    std::string settingsFile() { return test::readFile(dir.path() / "Velloran.xml"); }
    QTimer* timer() { return window->findChild<QTimer*>("Timer_Update"); }
};

TEST_F(OptionsDialog, SevenLanguagesGiveTwoPages) {
    for (const char* name : {"G", "b", "A", "f", "C", "e", "D"})
        dir.write(fs::path("LANGUAGE") / (std::string(name) + ".lng"), "STR0 = x");
    dir.write("LANGUAGE/DefaultFlag.bmp", test::readFile(fs::path(VELLORAN_LANGUAGES) / "DefaultFlag.bmp"));
    start();
    auto slotShown = [this](int slot) {
        return in(options(), ("L_L" + std::to_string(slot)).c_str())->isVisible();
    };
    withOptions([&] {
        EXPECT_EQ(text(options(), "L_Page_Lang"), "Page 1 / 2");
        EXPECT_EQ(text(options(), "L_L1"), "A");
        EXPECT_EQ(text(options(), "L_L2"), "b");
        EXPECT_EQ(text(options(), "L_L6"), "f");
        EXPECT_TRUE(slotShown(6));
        EXPECT_TRUE(in<QLabel>(options(), "I_L6")->isVisible()) << "the default flag";
        EXPECT_TRUE(in(options(), "Btn_Next")->isVisible());
        EXPECT_FALSE(in(options(), "Btn_Prev")->isVisible());

        click(options(), "Btn_Next");
        EXPECT_EQ(text(options(), "L_Page_Lang"), "Page 2 / 2");
        EXPECT_EQ(text(options(), "L_L1"), "G");
        EXPECT_TRUE(slotShown(1));
        EXPECT_FALSE(slotShown(2));
        EXPECT_FALSE(in(options(), "Btn_Next")->isVisible());
        EXPECT_TRUE(in(options(), "Btn_Prev")->isVisible());

        click(options(), "Btn_Prev");
        EXPECT_EQ(text(options(), "L_Page_Lang"), "Page 1 / 2");
        EXPECT_TRUE(slotShown(6));
    });
}

// A language chosen and confirmed is in force at once in every window; cancelling the dialog keeps it
// for the run but saves nothing.
TEST_F(OptionsDialog, AChosenLanguageReachesEveryWindowAtOnceAndCancelSavesNothing) {
    shipLanguages();
    start();
    fs::create_directories(dir.path() / "PROJECTS" / "Plant A");
    state.run.Project_Dir = dir.path() / "PROJECTS" / "Plant A";
    state.settings.Project_Name = "Plant A";
    withOptions([&] {
        EXPECT_EQ(text(options(), "L_Sel_Lang"), "Selected Language : English");
        chooseLanguage("L_L1", true);
        EXPECT_EQ(boxes.texts(), QStringList{"Do you want to change the Language from English to Deutsch?"});
        EXPECT_EQ(text(options(), "L_Sel_Lang"), "Gewählte Sprache : Deutsch");
        EXPECT_EQ(options()->windowTitle(), "Software-Optionen");
        EXPECT_EQ(in<QTabWidget>(options(), "PC_Options")->tabText(1), "Verbindungsoptionen");
        EXPECT_EQ(text(options(), "Btn_Cancel"), "Abbrechen");
        click(options(), "Btn_Cancel");
    });
    EXPECT_EQ(text(window.get(), "Btn_New"), "Neue Konfiguration");
    EXPECT_EQ(in(window.get(), "Btn_Opz")->toolTip(), "Optionen");
    EXPECT_EQ(text(window.get(), "L_Name_Conf"), "Geöffnete Konfiguration des Konverters : ");
    EXPECT_EQ(text(window.get(), "L_Name_Conf_L2"), "Plant A");
    EXPECT_EQ(windows.newProject->windowTitle(), "Neue Konfiguration erstellen");
    EXPECT_EQ(text(windows.openConf, "Label1"), "Liste der verfügbaren Konfigurationen");
    EXPECT_EQ(windows.parGen->windowTitle(), "Kommunikation einstellen");
    EXPECT_EQ(state.settings.Current_Language, "English");
    EXPECT_FALSE(fs::exists(dir.path() / "Velloran.xml"));
}

TEST_F(OptionsDialog, ConfirmedLanguageIsSavedAndTheNextStartSpeaksIt) {
    shipLanguages();
    start();
    withOptions([&] {
        chooseLanguage("L_L2", true);
        EXPECT_EQ(text(options(), "L_Sel_Lang"), "Lingua selezionata : Italiano");
        click(options(), "Btn_OK");
    });
    EXPECT_EQ(state.settings.Current_Language, "Italiano");
    EXPECT_NE(settingsFile().find("<language>Italiano</language>"), std::string::npos);

    window.reset();
    state = ProgramState{};
    start();
    EXPECT_EQ(text(window.get(), "Btn_Open"), "Apri configurazione");
    EXPECT_EQ(text(window.get(), "L_Name_Conf"), "Nessuna configurazione aperta ");
}

TEST_F(OptionsDialog, AnsweringNoKeepsTheLanguage) {
    shipLanguages();
    start();
    withOptions([&] {
        chooseLanguage("I_L1", false);
        EXPECT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(text(options(), "L_Sel_Lang"), "Selected Language : English");
        click(options(), "Btn_OK");
    });
    EXPECT_EQ(text(window.get(), "Btn_New"), "New Configuration");
    EXPECT_NE(settingsFile().find("<language>English</language>"), std::string::npos);
}

TEST_F(OptionsDialog, UpdateNeedsTheInternetAndADisabledTickIsStillSaved) {
    start();
    withOptions([&] {
        showTab("TS_Con_Options");
        auto* update = in<QCheckBox>(options(), "CB_Update");
        auto* check = in(options(), "Btn_Check_Update");
        EXPECT_FALSE(update->isEnabled());
        EXPECT_FALSE(check->isEnabled());
        click(options(), "CB_En_Con");
        EXPECT_TRUE(update->isEnabled());
        EXPECT_FALSE(check->isEnabled());
        click(options(), "CB_Update");
        EXPECT_TRUE(check->isEnabled());
        click(options(), "CB_En_Con");
        EXPECT_FALSE(update->isEnabled());
        EXPECT_TRUE(update->isChecked());
        EXPECT_FALSE(check->isEnabled());
        click(options(), "Btn_OK");
    });
    EXPECT_NE(settingsFile().find("<enable_internet>0</enable_internet>"), std::string::npos);
    EXPECT_NE(settingsFile().find("<enable_update>1</enable_update>"), std::string::npos);
    EXPECT_FALSE(timer()->isActive());
}

TEST_F(OptionsDialog, OkSavesAtOnceEvenUnchangedAndCancelSavesNothing) {
    start();
    withOptions([&] {
        showTab("TS_Soft_Settings");
        click(options(), "CB_Soft_Set_Jump_Table");
        click(options(), "Btn_Cancel");
    });
    EXPECT_FALSE(fs::exists(dir.path() / "Velloran.xml"));
    EXPECT_FALSE(state.settings.Enable_Jump_Field_Tables);

    withOptions([&] { click(options(), "Btn_OK"); });
    EXPECT_NE(settingsFile().find("<enable_jump_field_tables>0</enable_jump_field_tables>"),
              std::string::npos);

    withOptions([&] {
        showTab("TS_Soft_Settings");
        EXPECT_FALSE(in<QCheckBox>(options(), "CB_Soft_Set_Jump_Table")->isChecked()) << "the cancelled tick";
        click(options(), "CB_Soft_Set_Jump_Table");
        click(options(), "CB_DoubleClick_Auto_Size");
        click(options(), "Btn_OK");
    });
    EXPECT_NE(settingsFile().find("<enable_jump_field_tables>1</enable_jump_field_tables>"),
              std::string::npos);
    EXPECT_NE(settingsFile().find("<Double_Click_Auto_Size>1</Double_Click_Auto_Size>"), std::string::npos);
}

// The updater's path: typed into its box, trimmed, kept by OK, forgotten by Cancel; an emptied box
// goes back to looking for the updater.
TEST_F(OptionsDialog, TheUpdaterPathIsTypedAndSavedByOk) {
    start();
    const auto typeUpdater = [this](const QString& typed, const char* button) {
        withOptions([&] {
            showTab("TS_Soft_Settings");
            auto* box = in<QLineEdit>(options(), "E_Updater_Path");
            QTest::mouseClick(box, Qt::LeftButton);
            EXPECT_TRUE(box->hasFocus());
            test::retype(box, typed);
            click(options(), button);
        });
    };
    withOptions([&] {
        showTab("TS_Soft_Settings");
        auto* box = in<QLineEdit>(options(), "E_Updater_Path");
        EXPECT_EQ(box->text(), "");
        EXPECT_EQ(box->placeholderText(),
                  "Looked for in the workspace, beside the program, then on the PATH");
        EXPECT_EQ(text(options(), "L_Updater_Path"), "Updater:");
    });

    typeUpdater("  /opt/maker/Ethernet_Update ", "Btn_OK");
    EXPECT_EQ(state.settings.Updater_Path, "/opt/maker/Ethernet_Update");
    EXPECT_NE(settingsFile().find("<path>/opt/maker/Ethernet_Update</path>"), std::string::npos);

    typeUpdater("/elsewhere/Ethernet_Update", "Btn_Cancel");
    EXPECT_EQ(state.settings.Updater_Path, "/opt/maker/Ethernet_Update");
    withOptions([&] {
        showTab("TS_Soft_Settings");
        EXPECT_EQ(in<QLineEdit>(options(), "E_Updater_Path")->text(), "/opt/maker/Ethernet_Update")
            << "the box shows the saved path, not the cancelled one";
    });

    typeUpdater("", "Btn_OK");
    EXPECT_EQ(state.settings.Updater_Path, "");
    EXPECT_NE(settingsFile().find("<path></path>"), std::string::npos);
}

TEST_F(OptionsDialog, ConfirmedCheckSwitchesTheTimerOnForAMinuteAndOffAgain) {
    start();
    EXPECT_FALSE(timer()->isActive());
    withOptions([&] {
        showTab("TS_Con_Options");
        click(options(), "CB_En_Con");
        click(options(), "CB_Update");
        click(options(), "Btn_OK");
    });
    EXPECT_TRUE(timer()->isActive());
    EXPECT_EQ(timer()->interval(), 60000);
    withOptions([&] {
        showTab("TS_Con_Options");
        click(options(), "CB_En_Con");
        click(options(), "Btn_OK");
    });
    EXPECT_FALSE(timer()->isActive());
}

struct CheckCase {
    const char* name;
    QByteArray reply; // empty: no server
    QString shown;
    bool link;
};

class CheckAvailableUpdate : public OptionsDialog, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(CheckAvailableUpdate, AnswersInTheDialog) {
    start();
    test::LocalHttpServer server(GetParam().reply);
    options()->setVersionServer(GetParam().reply.isEmpty() ? test::closedPortUrl() : server.url());
    withOptions([&] {
        showTab("TS_Con_Options");
        click(options(), "CB_En_Con");
        click(options(), "CB_Update");
        click(options(), "Btn_Check_Update");
        auto* answer = in<QLabel>(options(), "LL_Check_Update");
        EXPECT_TRUE(answer->isVisible());
        EXPECT_EQ(answer->text(), "Looking for a newer version...");
        ASSERT_TRUE(QTest::qWaitFor([&] { return answer->text().contains(GetParam().shown); }, kWaitMs))
            << answer->text().toStdString();
        QTest::mouseClick(answer, Qt::LeftButton, {}, answer->rect().center());
    });
    if (GetParam().link) {
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0].path(), "/Home/download/download.asp");
        EXPECT_EQ(opened[0].fragment(), "QD8140");
    } else {
        EXPECT_TRUE(opened.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, CheckAvailableUpdate,
    ::testing::Values(CheckCase{"Newer", test::httpReply("200 OK", "VER. 1.003"),
                                "New Version Available. Click Here for more Details", true},
                      CheckCase{"Same", test::httpReply("200 OK", "VER. 1.002"), "No Update Available",
                                false},
                      CheckCase{"NoServer", {}, "Could not check for a newer version", false}),
    test::CaseName{});

TEST_F(OptionsDialog, TimerChecksAfterItsFirstIntervalThenEveryTwoHours) {
    dir.write("Velloran.xml", "<Conf_Settings><lastinternet><enable_internet>1</enable_internet>"
                              "<enable_update>1</enable_update></lastinternet></Conf_Settings>");
    start();
    ASSERT_TRUE(timer()->isActive());
    EXPECT_EQ(timer()->interval(), 60000);
    test::LocalHttpServer server(test::httpReply("200 OK", "VER. 1.003"));
    window->setVersionServer(server.url());
    window->show();
    auto* link = in<QLabel>(window.get(), "LL_Update");
    EXPECT_FALSE(link->isVisible());

    timer()->start(1); // a test does not wait the minute
    ASSERT_TRUE(QTest::qWaitFor([&] { return link->isVisible(); }, kWaitMs));
    EXPECT_TRUE(link->text().contains("New Version Available")) << link->text().toStdString();
    EXPECT_EQ(timer()->interval(), 7200000);
    EXPECT_TRUE(timer()->isActive());
    QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].fragment(), "QD8140");
}

TEST_F(OptionsDialog, AboutShowsTheProductAndLinksTheHomePage) {
    start();
    test::whenShown(windows.about, [&] {
        EXPECT_EQ(text(windows.about, "Label1"), "Software Velloran ");
        EXPECT_EQ(text(windows.about, "Label2"), "Modbus Slave / LoRaWAN Gateway - Converter");
        EXPECT_EQ(text(windows.about, "Label9"), "QL8140");
        EXPECT_EQ(text(windows.about, "Label10"), "1.002");
        EXPECT_EQ(text(windows.about, "Label12"), "QM8140");
        auto* address = in<QLabel>(windows.about, "Label4");
        QTest::mouseClick(address, Qt::LeftButton, {}, address->rect().center());
        click(windows.about, "Image2");
        click(windows.about, "LbButton1");
    });
    click(window.get(), "Btn_Info");
    EXPECT_FALSE(windows.about->isVisible());
    ASSERT_EQ(opened.size(), 2u);
    for (const QUrl& url : opened)
        EXPECT_EQ(url.path() + "?" + url.query(), "/HOME/default.asp?frompg=QL8140");
}

} // namespace
} // namespace velloran
