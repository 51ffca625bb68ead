#include "app/ProgramState.h"
#include "app/gui/TFAbout.h"
#include "app/gui/TFNew_Project.h"
#include "app/gui/TFOpenConf.h"
#include "app/gui/TFSoftOptions.h"
#include "app/gui/TFVelloranFirmWare.h"
#include "app/gui/WindowValues.h"
#include "common/gui/StartProgram.h"
#include "common/gui/WindowTexts.h"
#include "lorawan/gui/TFLoRaWAN_Gateway.h"
#include "params/gui/TFParGen.h"
#include "support/CaseName.h"
#include "support/ScriptedEcho.h"
#include "support/ScriptedFileDialogs.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/TempDir.h"
#include "text/LanguageFile.h"
#include "text/Messages.h"
#include "update/gui/TFBoot.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QTabBar>

namespace velloran {
namespace {

class NoProgram final : public ProgramStarter {
public:
    Result<ProgramEnd> Start_Program(const QString&, const QString&, bool) override { return ProgramEnd{}; }
};

// A text cut by the program on purpose ends in an ellipsis and is shown whole in the tool tip.
bool cutOnPurpose(const QString& text, const QWidget* widget) {
    return text.endsWith(QChar(0x2026)) && !widget->toolTip().isEmpty();
}

QString where(const QWidget* widget, const QString& text) {
    return widget->window()->objectName() + '/' + widget->objectName() + ": \"" + text + '"';
}

// Every caption of the shown window that its widget cuts: a label or button narrower than its text,
// a column title wider than its column, a tab narrower than its title.
QStringList cutCaptions(QWidget* window) {
    QStringList cut;
    for (auto* label : window->findChildren<QLabel*>()) {
        if (label->isVisible() && !label->wordWrap() && !label->text().isEmpty() &&
            label->sizeHint().width() > label->width() && !cutOnPurpose(label->text(), label))
            cut << where(label, label->text());
    }
    for (auto* button : window->findChildren<QAbstractButton*>()) {
        if (button->isVisible() && !button->text().isEmpty() &&
            button->sizeHint().width() > button->width() && !cutOnPurpose(button->text(), button))
            cut << where(button, button->text());
    }
    for (auto* box : window->findChildren<QGroupBox*>()) {
        if (box->isVisible() && box->minimumSizeHint().width() > box->width())
            cut << where(box, box->title());
    }
    for (auto* header : window->findChildren<QHeaderView*>()) {
        if (!header->isVisible() || header->orientation() != Qt::Horizontal)
            continue;
        for (int section = 0; section < header->count(); ++section)
            if (!header->isSectionHidden(section) &&
                header->sectionSizeHint(section) > header->sectionSize(section))
                cut << where(header, header->model()->headerData(section, Qt::Horizontal).toString());
    }
    for (auto* tabs : window->findChildren<QTabBar*>()) {
        for (int tab = 0; tabs->isVisible() && tab < tabs->count(); ++tab)
            if (tabs->fontMetrics().horizontalAdvance(tabs->tabText(tab)) > tabs->tabRect(tab).width())
                cut << where(tabs, tabs->tabText(tab));
    }
    return cut;
}

struct LanguageCase {
    std::string name; // of the shipped language file; English is built in
};

// Every window in every shipped language, shown as the program shows it.
class CaptionFit : public ::testing::TestWithParam<LanguageCase> {
protected:
    CaptionFit() {
        dir.write("PROJECTS/Plant/ParGen.xml", "");
        state.run.Project_Dir = dir.path() / "PROJECTS" / "Plant";
        state.run.Program_Dir = dir.path();
    }

    test::TempDir dir;
    ProgramState state;
    Messages messages;
    test::ScriptedMessageBoxes boxes;
    test::ScriptedFileDialogs files;
    test::FakeTime time;
    test::ScriptedEcho echo{time, {32}};
    NoProgram starter;
};

TEST_P(CaptionFit, NoWindowCutsACaption) {
    TFVelloranFirmWare main(state, messages, boxes, dir.path());
    if (GetParam().name != "English") {
        ASSERT_TRUE(
            Read_Lang_File(messages, std::filesystem::path(VELLORAN_LANGUAGES) / (GetParam().name + ".lng")));
        WindowTexts::applyAll();
    }
    std::vector<QWidget*> windows = {
        &main,
        new TFNew_Project(projectCreator(state), messages, boxes, &main),
        new TFOpenConf(state.run.Projects_Dir, state.run.Project_Dir, messages, &main),
        new TFAbout(state.run, &main),
        new TFSoftOptions(state.settings, state.run.Language_Dir, messages, boxes, &main),
        new TFBoot(bootValues(state), messages, boxes, echo, time, starter, &main),
        new TFParGen(state.run.ParGen_File, messages, boxes, &main),
        new TFLoRaWAN_Gateway(gatewayValues(state), messages, boxes, files, &main)};
    for (QWidget* window : windows) {
        window->show();
        QCoreApplication::processEvents();
        const QStringList cut = cutCaptions(window);
        EXPECT_TRUE(cut.isEmpty()) << cut.join('\n').toStdString();
        window->hide();
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, CaptionFit,
                         ::testing::Values(LanguageCase{"English"}, LanguageCase{"Deutsch"},
                                           LanguageCase{"Italiano"}),
                         test::CaseName{});

} // namespace
} // namespace velloran
