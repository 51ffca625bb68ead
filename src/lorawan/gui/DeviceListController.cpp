#include "lorawan/gui/DeviceListController.h"

#include "common/FileReading.h"
#include "common/SingleFileSave.h"
#include "common/Utf.h"
#include "common/gui/FileDialogs.h"
#include "common/gui/FormRows.h"
#include "common/gui/FormTexts.h"
#include "common/gui/MessageBoxes.h"
#include "compiler/DataAreaMap.h"
#include "lorawan/DeviceCsv.h"
#include "lorawan/RuleCsv.h"
#include "lorawan/gui/GatewayTableView.h"
#include "lorawan/gui/GridQuestionBoxes.h"
#include "lorawan/gui/TFData_Area_Map.h"
#include "lorawan/gui/TFTry_Uplink.h"
#include "text/MessageCatalogue.h"
#include "text/Messages.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>

#include <array>
#include <initializer_list>
#include <utility>

namespace velloran {
namespace {

QStringList filters(const Messages& messages, std::initializer_list<int> entries) {
    QStringList all;
    for (const int entry : entries)
        all << messageText(messages, entry);
    return all;
}

// The device list export's filters, one per format.
constexpr std::array<std::pair<int, DeviceCsvFormat>, 2> DeviceListFormats = {{
    {msg::DeviceListFilter, DeviceCsvFormat::Velloran},
    {msg::TheThingsStackFilter, DeviceCsvFormat::TheThingsStack},
}};

// A list file as a table; the failures of its text name it `source`.
Result<CsvTable> readListFile(const QString& path, std::string_view source) {
    const auto bytes = readWholeFile(pathFromUtf8(path.toStdString()));
    if (!bytes)
        return bytes.error();
    return readCsv(bytes.value(), source);
}

} // namespace

struct DeviceListController::Items {
    struct Item {
        const char* name;
        int caption;
        QKeyCombination shortcut;
        void (DeviceListController::*handler)();
    };
    static constexpr std::array<Item, 6> all = {{
        {"MI_Import_Devices", msg::MenuImportDevices, Qt::CTRL | Qt::Key_I,
         &DeviceListController::importDevices},
        {"MI_Export_Devices", msg::MenuExportDevices, Qt::CTRL | Qt::Key_E,
         &DeviceListController::exportDeviceList},
        {"MI_Import_Rules", msg::MenuImportRules, Qt::CTRL | Qt::SHIFT | Qt::Key_I,
         &DeviceListController::importRules},
        {"MI_Export_Rules", msg::MenuExportRules, Qt::CTRL | Qt::SHIFT | Qt::Key_E,
         &DeviceListController::exportRuleList},
        {"MI_Generate_Keys", msg::MenuGenerateKeys, Qt::CTRL | Qt::Key_K,
         &DeviceListController::generateKeys},
        {"MI_Data_Area_Map", msg::MenuDataAreaMap, Qt::CTRL | Qt::Key_M,
         &DeviceListController::showDataAreaMap},
    }};
};

DeviceListController::DeviceListController(QWidget* window, GatewayEditor& editor,
                                           const std::filesystem::path& projectDir, const Messages& messages,
                                           MessageBoxes& boxes, FileDialogs& files, Tables tables)
    : QObject(window), window_(window), editor_(editor), projectDir_(projectDir), messages_(messages),
      boxes_(boxes), files_(files), tables_(std::move(tables)) {
    buildMenu();
}

void DeviceListController::buildMenu() {
    menu_ = named<QMenu>("PM_Device_Lists", window_);
    for (const Items::Item& item : Items::all) {
        QAction* action = menu_->addAction(QString());
        action->setObjectName(QString::fromLatin1(item.name));
        action->setShortcut(item.shortcut);
        connect(action, &QAction::triggered, this, item.handler);
        actions_.push_back(action);
        if (item.handler == &DeviceListController::generateKeys)
            keysAction_ = action;
    }
    // the lists, the keys and the map apart
    menu_->insertSeparator(keysAction_);
    menu_->insertSeparator(actions_.back());
    TFTry_Uplink::addMenuItem(*menu_, messages_, boxes_, [this] {
        return TFTry_Uplink::Records{projectDir_, &editor_.shownRecords()};
    });
}

void DeviceListController::openOnRightClick(GatewayTableView* devices) {
    devices->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(devices, &QWidget::customContextMenuRequested, this,
            [this, devices](const QPoint& at) { menu_->popup(devices->viewport()->mapToGlobal(at)); });
}

void DeviceListController::Set_Lang() {
    for (std::size_t i = 0; i < Items::all.size(); ++i)
        actions_[i]->setText(messageText(messages_, Items::all[i].caption));
    menu_->setTitle(messageText(messages_, msg::ListsMenuTitle));
}

void DeviceListController::importDevices() {
    importList(msg::ImportDevicesCaption, &GatewayEditor::importDevices, [this](const ListImport& report) {
        return deviceImportSummary(report, editor_.addressRange());
    });
}

void DeviceListController::importRules() {
    importList(msg::ImportRulesCaption, &GatewayEditor::importRules,
               [](const ListImport& report) { return std::vector<MessageText>{rulesImported(report)}; });
}

void DeviceListController::generateKeys() {
    GridQuestionBoxes questions(window_, messages_, boxes_);
    editor_.generateKeys(tables_.selectedDevices(), questions);
    tables_.refresh();
}

void DeviceListController::enableKeys(bool enabled) {
    keysAction_->setEnabled(enabled);
}

// The file is read before the user is asked about rows the import would drop, so that cancelling the
// file dialog or picking an unreadable file changes nothing.
void DeviceListController::importList(int caption, ListImporter import, const ImportSummary& summary) {
    // where the exports are offered to be saved
    const auto path = files_.openFile(window_, messageText(messages_, caption),
                                      QString::fromStdString(pathToUtf8(projectDir_)),
                                      filters(messages_, {msg::ListFilesFilter, msg::AllFilesFilter}));
    if (!path)
        return;
    const std::string source = QFileInfo(*path).fileName().toStdString();
    const auto table = readListFile(*path, source);
    if (!table)
        return boxes_.error(window_, failureText(messages_, table.error()));
    GridQuestionBoxes questions(window_, messages_, boxes_);
    const bool ready = editor_.readyForImport(questions);
    tables_.refresh();
    if (!ready)
        return tables_.goBack();
    const auto imported = (editor_.*import)(table.value(), source);
    if (!imported)
        return boxes_.error(window_, failureText(messages_, imported.error()));
    if (!imported.value().rowFailures.empty())
        return reportRefusedRows(source, imported.value().rowFailures);
    tables_.refresh();
    tables_.showDevice();
    boxes_.information(window_, failureLines(messages_, summary(imported.value())) + '\n' +
                                    messageText(messages_, msg::ImportedSavedOnOK));
}

void DeviceListController::reportRefusedRows(const std::string& source,
                                             const std::vector<RowFailure>& refused) {
    QStringList rows;
    for (const RowFailure& row : refused)
        rows << failureText(messages_, row.where) + failureText(messages_, row.why);
    boxes_.errorList(
        window_, failureText(messages_, {msg::ListRowsRefused, {source, refusedRowCount(refused)}}), rows);
}

void DeviceListController::exportDeviceList() {
    QStringList formatFilters;
    for (const auto& [filter, format] : DeviceListFormats)
        formatFilters << messageText(messages_, filter);
    const auto choice =
        files_.saveFile(window_, messageText(messages_, msg::ExportDevicesCaption),
                        QString::fromStdString(pathToUtf8(projectDir_ / "devices.csv")), formatFilters);
    if (!choice)
        return;
    const bool withKeys = boxes_.question(window_, messageText(messages_, msg::ExportKeysQuestion));
    const DeviceCsvFormat format = DeviceListFormats.at(static_cast<std::size_t>(choice->filter)).second;
    writeList(choice->path, exportDevices(editor_.shownRecords(), format, withKeys));
}

void DeviceListController::exportRuleList() {
    const auto choice = files_.saveFile(window_, messageText(messages_, msg::ExportRulesCaption),
                                        QString::fromStdString(pathToUtf8(projectDir_ / "rules.csv")),
                                        filters(messages_, {msg::RuleListFilter}));
    if (choice)
        writeList(choice->path, exportRules(editor_.shownRecords()));
}

void DeviceListController::writeList(const QString& path, const std::string& list) {
    if (const auto written = writeFileAtomically(pathFromUtf8(path.toStdString()), list); !written)
        boxes_.error(window_, failureText(messages_, written.error()));
}

// The map of the records as the tables show them, saved or not.
void DeviceListController::showDataAreaMap() {
    auto map = compiler::Data_Area_Map(projectDir_, gatewayDocumentText(editor_.shownRecords()));
    if (!map)
        return boxes_.error(window_, failureText(messages_, map.error()));
    // made on first use: most sessions never open it
    if (!mapWindow_)
        mapWindow_ = new TFData_Area_Map(messages_, boxes_, files_, window_);
    mapWindow_->showMap(std::move(map.value()), projectDir_);
}

} // namespace velloran
