#include "app/MakerWeb.h"
#include "app/ProgramState.h"
#include "app/gui/TFNew_Project.h"
#include "app/gui/TFOpenConf.h"
#include "app/gui/TFVelloranFirmWare.h"
#include "app/gui/WindowValues.h"
#include "common/gui/WindowTexts.h"
#include "lorawan/gui/TFLoRaWAN_Gateway.h"
#include "params/gui/CollapsiblePanel.h"
#include "params/gui/TFParGen.h"
#include "support/ModalDriver.h"
#include "support/ScriptedFileDialogs.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/TempDir.h"
#include "support/UserActions.h"
#include "text/MessageCatalogue.h"
#include "text/Messages.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>

namespace velloran {
namespace {

namespace fs = std::filesystem;

class MainWindow : public ::testing::Test {
protected:
    test::TempDir dir;
    ProgramState state;
    Messages messages;
    test::ScriptedMessageBoxes boxes;
    test::ScriptedFileDialogs files;
    std::unique_ptr<TFVelloranFirmWare> window;
    TFNew_Project* newProject = nullptr;
    TFOpenConf* openConf = nullptr;
    TFParGen* parGen = nullptr;
    TFLoRaWAN_Gateway* gateway = nullptr;

    void start() { start(dir.path()); }
    void start(const fs::path& programDir) {
        window = std::make_unique<TFVelloranFirmWare>(state, messages, boxes, programDir);
        newProject = new TFNew_Project(projectCreator(state), messages, boxes, window.get());
        openConf = new TFOpenConf(state.run.Projects_Dir, state.run.Project_Dir, messages, window.get());
        parGen = new TFParGen(state.run.ParGen_File, messages, boxes, window.get());
        gateway = new TFLoRaWAN_Gateway(gatewayValues(state), messages, boxes, files, window.get());
        window->attachWindows(
            {.newProject = newProject, .openConf = openConf, .parGen = parGen, .gateway = gateway});
    }
    QString label(const char* name) { return window->findChild<QLabel*>(name)->text(); }
    void click(QWidget* parent, const char* name) {
        test::clickButton(parent->findChild<QAbstractButton*>(name));
    }
    void createProject(const QString& name) {
        test::whenShown(newProject, [this, name] {
            test::retype(newProject->findChild<QLineEdit*>("E_New_Proj"), name);
            click(newProject, "Btn_OK");
            if (newProject->isVisible())
                click(newProject, "Btn_Cancel");
        });
        click(window.get(), "Btn_New");
    }
};

TEST_F(MainWindow, FirstStartLaysTheWorkspaceAndShowsNoConfiguration) {
    start();
    for (const char* folder : {"MASTER", "PROJECTS", "LANGUAGE"})
        EXPECT_TRUE(fs::is_directory(dir.path() / folder)) << folder;
    EXPECT_EQ(label("L_Name_Conf"), "None Configuration Opened ");
    EXPECT_EQ(label("L_Name_Conf_L2"), "Use Step1 to open or create new configuration");
    EXPECT_EQ(window->windowTitle(), "Zembra - Configurator QL8140 Modbus Slave / LoRaWAN Gateway ");
    EXPECT_EQ(label("L_SW_Code"), "QL8140");
    EXPECT_EQ(window->findChild<QPushButton*>("Btn_CreateBin")->text(), "Update Device");
    EXPECT_EQ(window->findChild<QToolButton*>("Btn_Opz")->toolTip(), "Options");
    EXPECT_EQ(window->size(), QSize(694, 312)) << "no empty band under the rule";
}

TEST_F(MainWindow, EveryWindowHasTheSameBackground) {
    start();
    for (QWidget* shown :
         std::initializer_list<QWidget*>{window.get(), newProject, openConf, parGen, gateway}) {
        EXPECT_TRUE(shown->autoFillBackground()) << shown->objectName().toStdString();
        EXPECT_EQ(shown->palette().color(QPalette::Window), QColor(248, 247, 237))
            << shown->objectName().toStdString();
    }
}

// The part of a picture that is not window background: where it stands and the colour at its middle
// row, just inside its left edge.
struct PictureOutline {
    QRect drawn;
    QColor rim;
    bool operator==(const PictureOutline&) const = default;
};

PictureOutline outlineOf(const QImage& image, const QColor& background) {
    QRect drawn;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != background)
                drawn |= QRect(x, y, 1, 1);
    return {drawn, drawn.isEmpty() ? QColor() : image.pixelColor(drawn.left() + 2, drawn.center().y())};
}

TEST_F(MainWindow, ThePictureButtonsAreDrawnAsOneSet) {
    start();
    window->show();
    std::vector<PictureOutline> outlines;
    for (const char* name : {"Btn_Info", "Btn_Opz", "Btn_Close"}) {
        const QImage image = window->findChild<QToolButton*>(name)->grab().toImage();
        const QColor background = window->palette().color(QPalette::Window);
        EXPECT_EQ(image.pixelColor(0, 0), background) << name << ": no frame around the picture";
        outlines.push_back(outlineOf(image, background));
        EXPECT_FALSE(outlines.back().drawn.isEmpty()) << name;
    }
    EXPECT_EQ(outlines[0], outlines[1]);
    EXPECT_EQ(outlines[0], outlines[2]);
}

TEST_F(MainWindow, OpensCentredOnTheScreen) {
    start();
    const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
    EXPECT_LE((window->geometry().center() - screenCentre).manhattanLength(), 2);
}

TEST_F(MainWindow, AChangeOfLanguageReachesEveryWindowThatExists) {
    start();
    window.reset(); // a destroyed window leaves the registry
    start();
    messages.replace(msg::MainBegin, "Anfang");
    messages.replace(msg::NewProjectTitle, "Neue Konfiguration");
    messages.replace(msg::OpenProjectListCaption, "Vorhandene Konfigurationen");
    messages.replace(msg::CommunicationTitle, "Kommunikation");
    messages.replace(msg::EthernetPanel, "Ethernet-Schnittstelle");
    messages.replace(msg::GatewayTitle, "LoRaWAN-Zugang");
    WindowTexts::applyAll();
    EXPECT_EQ(label("L_Begin"), "Anfang");
    EXPECT_EQ(newProject->windowTitle(), "Neue Konfiguration");
    EXPECT_EQ(openConf->findChild<QLabel*>("Label1")->text(), "Vorhandene Konfigurationen");
    EXPECT_EQ(parGen->windowTitle(), "Kommunikation");
    EXPECT_EQ(gateway->windowTitle(), "LoRaWAN-Zugang");
    EXPECT_EQ(parGen->findChild<CollapsiblePanel*>("CP_Ethernet")->caption(), "4. Ethernet-Schnittstelle");
}

TEST_F(MainWindow, ATranslationTooLongForItsPlaceIsCutAndShownWholeInTheToolTip) {
    start();
    const QString longStep = "Schritt eins von vier";
    const QString longCaption = "Eine neue Konfiguration des Umsetzers anlegen";
    messages.replace(msg::MainStep1, longStep.toStdString());
    messages.replace(msg::MainNewConfiguration, longCaption.toStdString());
    WindowTexts::applyAll();

    auto* step = window->findChild<QLabel*>("L_Step_1");
    EXPECT_LE(step->x() + step->width(), 80) << "runs under the step buttons";
    EXPECT_TRUE(step->text().endsWith(QChar(0x2026)));
    EXPECT_EQ(step->toolTip(), longStep);
    auto* button = window->findChild<QPushButton*>("Btn_New");
    EXPECT_TRUE(button->text().endsWith(QChar(0x2026)));
    EXPECT_EQ(button->toolTip(), longCaption + "\nCreate a new configuration for the device");

    EXPECT_EQ(window->findChild<QPushButton*>("Btn_Open")->text(), "Open Configuration");
    EXPECT_EQ(window->findChild<QPushButton*>("Btn_Open")->toolTip(), "Open an exists configuration");
    EXPECT_EQ(label("L_Step_2"), "Step 2");
    EXPECT_TRUE(window->findChild<QLabel*>("L_Step_2")->toolTip().isEmpty());
}

TEST_F(MainWindow, StepsRefuseWithoutAConfiguration) {
    start();
    for (const char* step : {"Btn_Prm_Gen", "Btn_LoRaWAN_Access", "Btn_CreateBin"})
        click(window.get(), step);
    EXPECT_EQ(boxes.texts(), QStringList(3, "Error! Project not Valid"));
}

TEST_F(MainWindow, CreatingAConfigurationChangesTheLabelsAtOnce) {
    start();
    createProject("Plant A");
    EXPECT_TRUE(fs::is_directory(dir.path() / "PROJECTS" / "Plant A" / "bin"));
    EXPECT_EQ(label("L_Name_Conf"), "Opened Configuration of the Converter : ");
    EXPECT_EQ(label("L_Name_Conf_L2"), "Plant A");
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(MainWindow, SetCommunicationOpensTheEditorOfTheOpenConfiguration) {
    start();
    createProject("Plant A");
    bool shown = false;
    test::whenShown(parGen, [&] {
        shown = true;
        parGen->reject();
    });
    click(window.get(), "Btn_Prm_Gen");
    EXPECT_TRUE(shown);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(MainWindow, LoRaWANAccessOpensTheGatewayRulesOfTheOpenConfiguration) {
    start();
    createProject("Plant A");
    bool shown = false;
    test::whenShown(gateway, [&] {
        shown = true;
        gateway->reject();
    });
    click(window.get(), "Btn_LoRaWAN_Access");
    EXPECT_TRUE(shown);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(MainWindow, RefusedNamesShowTheirErrorAndKeepTheDialogOpen) {
    start();
    fs::create_directories(dir.path() / "PROJECTS" / "Taken");
    for (const char* name : {"", "Taken", "../escape"}) {
        bool stayedOpen = false;
        test::whenShown(newProject, [&] {
            test::retype(newProject->findChild<QLineEdit*>("E_New_Proj"), name);
            click(newProject, "Btn_OK");
            stayedOpen = newProject->isVisible();
            click(newProject, "Btn_Cancel");
        });
        click(window.get(), "Btn_New");
        EXPECT_TRUE(stayedOpen) << name;
    }
    EXPECT_EQ(boxes.texts(), (QStringList{"Error! Name Project is not valid",
                                          "Error! Name project is not valid because directory already exists",
                                          "Error! Name project is not valid"}));
    EXPECT_FALSE(state.projectOpen());
    EXPECT_FALSE(fs::exists(dir.path() / "escape"));
}

// A good name the system will not make a folder for (here PROJECTS has become a file, which stops an
// administrator too) is not called invalid: the box gives the system's reason.
TEST_F(MainWindow, AFolderTheSystemRefusesShowsTheSystemsReason) {
    start();
    fs::remove_all(dir.path() / "PROJECTS");
    dir.write("PROJECTS", "not a folder");
    bool stayedOpen = false;
    test::whenShown(newProject, [&] {
        QTest::keyClicks(newProject->findChild<QLineEdit*>("E_New_Proj"), "Plant");
        QTest::mouseClick(newProject->findChild<QPushButton*>("Btn_OK"), Qt::LeftButton);
        stayedOpen = newProject->isVisible();
        click(newProject, "Btn_Cancel");
    });
    click(window.get(), "Btn_New");
    EXPECT_TRUE(stayedOpen);
    const QString told = QString::fromStdString("Cannot create the folder \"" +
                                                (dir.path() / "PROJECTS" / "Plant").string() + "\": ");
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts()[0].startsWith(told)) << boxes.texts()[0].toStdString();
    EXPECT_GT(boxes.texts()[0].size(), told.size()) << "the reason follows";
    EXPECT_FALSE(state.projectOpen());
}

TEST_F(MainWindow, ANameOfBlanksOnlyIsRefusedAsAnEmptyOne) {
    start();
    bool stayedOpen = false;
    test::whenShown(newProject, [&] {
        QTest::keyClicks(newProject->findChild<QLineEdit*>("E_New_Proj"), "   ");
        QTest::mouseClick(newProject->findChild<QPushButton*>("Btn_OK"), Qt::LeftButton);
        stayedOpen = newProject->isVisible();
        click(newProject, "Btn_Cancel");
    });
    click(window.get(), "Btn_New");
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(boxes.texts(), QStringList{"Error! Name Project is not valid"});
    EXPECT_TRUE(fs::is_empty(dir.path() / "PROJECTS"));
    EXPECT_FALSE(state.projectOpen());
}

TEST_F(MainWindow, OpenPreselectsTheOpenConfigurationAndCancelChangesNothing) {
    fs::create_directories(dir.path() / "PROJECTS" / "Alpha");
    fs::create_directories(dir.path() / "PROJECTS" / "Beta");
    start();
    createProject("Gamma");
    QString preselected;
    test::whenShown(openConf, [&] {
        preselected = openConf->findChild<QListWidget*>("ListBox1")->currentItem()->text();
        click(openConf, "Btn_Cancel");
    });
    click(window.get(), "Btn_Open");
    EXPECT_EQ(preselected, "Gamma");
    EXPECT_EQ(label("L_Name_Conf_L2"), "Gamma");

    test::whenShown(openConf, [&] {
        auto* list = openConf->findChild<QListWidget*>("ListBox1");
        const auto alpha = list->findItems("Alpha", Qt::MatchExactly).front();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(alpha).center());
        click(openConf, "Btn_OK");
    });
    click(window.get(), "Btn_Open");
    EXPECT_EQ(state.settings.Project_Name, "Alpha");
    EXPECT_EQ(label("L_Name_Conf_L2"), "Alpha");
}

TEST_F(MainWindow, OpenTakesTheEntryChosenWithTheKeyboard) {
    for (const char* name : {"Alpha", "Beta", "Gamma"})
        fs::create_directories(dir.path() / "PROJECTS" / name);
    start();
    // with none open the first entry is preselected, whichever the listing puts first
    QString below;
    test::whenShown(openConf, [&] {
        auto* list = openConf->findChild<QListWidget*>("ListBox1");
        below = list->item(1)->text();
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Return);
    });
    click(window.get(), "Btn_Open");
    EXPECT_FALSE(openConf->isVisible());
    EXPECT_EQ(state.settings.Project_Name, below.toStdString());

    test::whenShown(openConf, [&] {
        QTest::keyClicks(openConf->findChild<QListWidget*>("ListBox1"), "Ga");
        click(openConf, "Btn_OK");
    });
    click(window.get(), "Btn_Open");
    EXPECT_EQ(state.settings.Project_Name, "Gamma");
    EXPECT_EQ(label("L_Name_Conf_L2"), "Gamma");
}

TEST_F(MainWindow, ClosingWritesTheSettingsAndTheNextStartReopens) {
    start();
    createProject("Plant A");
    window->close();
    ASSERT_TRUE(fs::exists(dir.path() / "Velloran.xml"));

    ProgramState next;
    state = next;
    start();
    EXPECT_EQ(state.run.Project_Dir, dir.path() / "PROJECTS" / "Plant A");
    EXPECT_EQ(label("L_Name_Conf_L2"), "Plant A");
}

TEST_F(MainWindow, AnInstalledProgramKeepsItsWorkspaceInTheUsersDataFolder) {
    // an installation: bin beside share/velloran, which ships a language file
    dir.write("usr/share/velloran/LANGUAGE/Deutsch.lng", "STR13 = Optionen\n");
    fs::create_directories(dir.path() / "usr" / "bin");
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString((dir.path() / "data").string()));
    start(dir.path() / "usr" / "bin");
    const fs::path workspace =
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdU16String();
    window->close();
    dataHome.isNull() ? qunsetenv("XDG_DATA_HOME") : qputenv("XDG_DATA_HOME", dataHome);

    EXPECT_EQ(workspace.parent_path(), dir.path() / "data");
    EXPECT_EQ(state.run.Program_Dir, workspace);
    EXPECT_EQ(test::readFile(workspace / "LANGUAGE" / "Deutsch.lng"), "STR13 = Optionen\n");
    for (const char* folder : {"MASTER", "PROJECTS"})
        EXPECT_TRUE(fs::is_directory(workspace / folder)) << folder;
    EXPECT_TRUE(fs::exists(workspace / "Velloran.xml"));
    EXPECT_TRUE(fs::is_empty(dir.path() / "usr" / "bin"));
}

TEST_F(MainWindow, RememberedConfigurationWhoseFolderIsGoneIsNotOpened) {
    dir.write("Velloran.xml",
              "<Conf_Settings><lastproj><projectname>Gone</projectname></lastproj></Conf_Settings>");
    start();
    EXPECT_FALSE(state.projectOpen());
    EXPECT_EQ(label("L_Name_Conf"), "None Configuration Opened ");
    window->close();
    EXPECT_NE(test::readFile(dir.path() / "Velloran.xml").find("<projectname>Gone</projectname>"),
              std::string::npos);
}

TEST_F(MainWindow, MakersAddressOpensTheHomePage) {
    start();
    QUrl opened;
    window->setUrlOpener([&](const QUrl& url) { opened = url; });
    window->show();
    auto* link = window->findChild<QLabel*>("L_Zembra");
    // the middle of the address, which stands at the label's left edge
    const QRect text = link->contentsRect();
    const int textWidth = link->fontMetrics().horizontalAdvance(QString::fromLatin1(MakerHost));
    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(text.left() + textWidth / 2, text.center().y()));
    EXPECT_EQ(opened.path(), "/HOME/default.asp");
    EXPECT_EQ(opened.query(), "frompg=QL8140");
}

TEST_F(MainWindow, SettingsThatCannotBeWrittenAreReportedAndTheWindowStillCloses) {
    start();
    fs::create_directories(dir.path() / "Velloran.xml" / "blocked");
    window->show();
    EXPECT_TRUE(window->close());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].kind, "error");
    EXPECT_TRUE(boxes.shown[0].text.contains("Velloran.xml"));
}

} // namespace
} // namespace velloran
