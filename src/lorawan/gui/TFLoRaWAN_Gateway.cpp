#include "lorawan/gui/TFLoRaWAN_Gateway.h"

#include "common/AtomicFile.h"
#include "common/MessageNumbers.h"
#include "common/ProgramState.h"
#include "common/Utf.h"
#include "common/gui/FileDialogs.h"
#include "common/gui/FormRows.h"
#include "common/gui/MessageBoxes.h"
#include "common/gui/TitlePanel.h"
#include "common/gui/WindowLook.h"
#include "common/gui/WindowMessageNumbers.h"
#include "common/gui/WindowTexts.h"
#include "compiler/BankCompiler.h"
#include "compiler/DataAreaMap.h"
#include "lorawan/DeviceCsv.h"
#include "lorawan/GatewayMessageNumbers.h"
#include "lorawan/ListMessageNumbers.h"
#include "lorawan/RuleCsv.h"
#include "lorawan/gui/GatewayTableModel.h"
#include "lorawan/gui/GatewayTableView.h"
#include "lorawan/gui/TFData_Area_Map.h"
#include "lorawan/gui/TFTry_Uplink.h"
#include "text/Messages.h"

#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShowEvent>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <set>

namespace velloran {
namespace {

constexpr int ClientWidth = 1150;
constexpr int ClientHeight = 660;
constexpr int TitleHeight = 69;
constexpr int DevicePanelHeight = 196;
constexpr int ButtonPanelHeight = 40;
constexpr int ButtonWidth = 110;
constexpr int ButtonHeight = 28;
constexpr int RowHeight = 20;
constexpr int CancelQuestion = 1336;

QString text(const Messages& messages, const Failure& failure) {
    return QString::fromStdString(messages.format(failure));
}

QString lines(const Messages& messages, const std::vector<Failure>& failures) {
    QStringList all;
    for (const auto& failure : failures)
        all << text(messages, failure);
    return all.join('\n');
}

// The editor's questions as the window's message boxes.
class WindowQuestions final : public GridQuestions {
public:
    WindowQuestions(QWidget* window, const Messages& messages, MessageBoxes& boxes)
        : window_(window), messages_(messages), boxes_(boxes) {}

    bool ask(const std::vector<Failure>& question) override {
        return boxes_.question(window_, lines(messages_, question));
    }
    bool confirm(const std::vector<Failure>& question) override {
        return boxes_.confirm(window_, lines(messages_, question));
    }
    void refuse(const Failure& error) override { boxes_.error(window_, text(messages_, error)); }
    ChangedFileChoice changedElsewhere(const std::vector<Failure>& question) override {
        return askAboutChangedFile(boxes_, window_, messages_, lines(messages_, question));
    }

private:
    QWidget* window_;
    const Messages& messages_;
    MessageBoxes& boxes_;
};

struct RowButton {
    const char* name;
    int caption;
    int hint;
};

constexpr std::array<RowButton, 7> Buttons = {{
    {"Btn_OK", 5402, 5408},
    {"Btn_Cancel", 5403, 5409},
    {"Btn_DelRow", 5404, 5410},
    {"Btn_InsRow", 5405, 5411},
    {"Btn_CopyRow", 5406, 5412},
    {"Btn_PasteRow", 5407, 5413},
    {"Btn_GenKeys", msg::GenerateKeysCaption, msg::GenerateKeysHint},
}};

struct ListMenuItem {
    const char* name;
    int caption;
    QKeyCombination shortcut;
};

constexpr std::array<ListMenuItem, 6> ListMenu = {{
    {"MI_Import_Devices", msg::MenuImportDevices, Qt::CTRL | Qt::Key_I},
    {"MI_Export_Devices", msg::MenuExportDevices, Qt::CTRL | Qt::Key_E},
    {"MI_Import_Rules", msg::MenuImportRules, Qt::CTRL | Qt::SHIFT | Qt::Key_I},
    {"MI_Export_Rules", msg::MenuExportRules, Qt::CTRL | Qt::SHIFT | Qt::Key_E},
    {"MI_Generate_Keys", msg::MenuGenerateKeys, Qt::CTRL | Qt::Key_K},
    {"MI_Data_Area_Map", msg::MenuDataAreaMap, Qt::CTRL | Qt::Key_M},
}};

std::vector<Failure> rulesImported(const ListImport& report) {
    return {{msg::ListRulesImported, {report.updated, report.added}}};
}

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

TFLoRaWAN_Gateway::TFLoRaWAN_Gateway(ProgramState& state, const Messages& messages, MessageBoxes& boxes,
                                     FileDialogs& files, QWidget* parent)
    : QDialog(parent), state_(state), messages_(messages), boxes_(boxes), files_(files) {
    FormCreate();
}

void TFLoRaWAN_Gateway::FormCreate() {
    setObjectName(QStringLiteral("TFLoRaWAN_Gateway"));
    paintBackground(this);
    resize(ClientWidth, ClientHeight);
    move(QGuiApplication::primaryScreen()->availableGeometry().center() - rect().center());
    title_ = new TitlePanel(QString::fromStdString(state_.run.SW_Code), this);
    title_->setFixedHeight(TitleHeight);
    splitter_ = named<QSplitter>("Splitter1", this);
    splitter_->setOrientation(Qt::Vertical);
    splitter_->setChildrenCollapsible(false);
    splitter_->addWidget(buildDevicePanel());
    splitter_->addWidget(buildRulesPanel());
    splitter_->setSizes({DevicePanelHeight, ClientHeight - DevicePanelHeight});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(title_);
    layout->addWidget(splitter_, 1);
    layout->addWidget(buildButtons());
    connect(qApp, &QApplication::focusChanged, this, &TFLoRaWAN_Gateway::focusChanged);
    buildListMenu();
    // the device table's menu, also by the keyboard: Alt and its letter, or each item's shortcut
    menuBar_ = named<QMenuBar>("MM_Gateway", this);
    menuBar_->addMenu(listMenu_);
    layout->setMenuBar(menuBar_);
    WindowTexts::add(this, [this] { Set_Lang(); });
    Set_Lang();
}

QWidget* TFLoRaWAN_Gateway::buildDevicePanel() {
    devicePanel_ = named<QWidget>("PLoRaWAN_Device_List");
    auto* layout = new QVBoxLayout(devicePanel_);
    layout->setContentsMargins(4, 2, 4, 2);
    auto* label = named<QLabel>("LLoRaWAN_Device_List_Title");
    texts_.caption(label, 5414);
    layout->addWidget(label);
    GatewayTableView* devices = buildTable(DeviceGrid, "ASG_LoRaWAN_Device_List");
    connect(devices->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TFLoRaWAN_Gateway::deviceRowChanged);
    layout->addWidget(devices, 1);
    return devicePanel_;
}

QWidget* TFLoRaWAN_Gateway::buildRulesPanel() {
    auto* panel = named<QWidget>("PLoRaWAN_Rules_List");
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(4, 2, 4, 2);
    auto* label = named<QLabel>("LLoRaWAN_Rules_List_Title");
    texts_.caption(label, 5415);
    layout->addWidget(label);
    tabs_ = named<QTabWidget>("PC_LoRaWAN_Device_Rules_List");
    const std::array<std::pair<const char*, const char*>, 2> sheets = {
        {{"TS_LoRaWAN_Uplink_Rules_List", "ACG_LoRaWAN_Uplink"},
         {"TS_LoRaWAN_Downlink_Rules_List", "ACG_LoRaWAN_Downlink"}}};
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        sheets_[i] = named<QWidget>(sheets[i].first);
        auto* sheetLayout = new QVBoxLayout(sheets_[i]);
        sheetLayout->setContentsMargins(0, 0, 0, 0);
        sheetLayout->addWidget(buildTable(i == 0 ? UplinkGrid : DownlinkGrid, sheets[i].second));
    }
    connect(tabs_, &QTabWidget::currentChanged, this, &TFLoRaWAN_Gateway::tabChanged);
    layout->addWidget(tabs_, 1);
    return panel;
}

GatewayTableView* TFLoRaWAN_Gateway::buildTable(GridId grid, const char* name) {
    auto* model = new GatewayTableModel(editor_, grid, messages_, this);
    auto* view = named<GatewayTableView>(name);
    view->setModel(model);
    view->setItemDelegate(new CellListDelegate(editor_, view));
    view->verticalHeader()->hide();
    view->verticalHeader()->setDefaultSectionSize(RowHeight);
    // several device rows at once for their keys; a rule is always one row
    view->setSelectionMode(grid == DeviceGrid ? QAbstractItemView::ExtendedSelection
                                              : QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    view->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    models_[grid] = model;
    views_[grid] = view;
    return view;
}

void TFLoRaWAN_Gateway::buildListMenu() {
    listMenu_ = named<QMenu>("PM_Device_Lists", this);
    std::array<QAction*, ListMenu.size()> actions{};
    for (std::size_t i = 0; i < ListMenu.size(); ++i) {
        actions[i] = listMenu_->addAction(QString());
        actions[i]->setObjectName(QString::fromLatin1(ListMenu[i].name));
        actions[i]->setShortcut(ListMenu[i].shortcut);
    }
    auto [importDevices, exportDevices, importRules, exportRules, keys, map] = actions;
    // the lists, the keys and the map apart
    listMenu_->insertSeparator(keys);
    listMenu_->insertSeparator(map);
    keysAction_ = keys;
    connect(importDevices, &QAction::triggered, this, [this] {
        importList(
            msg::ImportDevicesCaption, &GatewayEditor::importDevices,
            [this](const ListImport& report) { return deviceImportSummary(report, editor_.addressRange()); });
    });
    connect(keys, &QAction::triggered, this, &TFLoRaWAN_Gateway::generateKeys);
    connect(exportDevices, &QAction::triggered, this, &TFLoRaWAN_Gateway::exportDeviceList);
    connect(importRules, &QAction::triggered, this,
            [this] { importList(msg::ImportRulesCaption, &GatewayEditor::importRules, rulesImported); });
    connect(exportRules, &QAction::triggered, this, &TFLoRaWAN_Gateway::exportRuleList);
    connect(map, &QAction::triggered, this, &TFLoRaWAN_Gateway::showDataAreaMap);
    GatewayTableView* devices = views_[DeviceGrid];
    devices->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(devices, &QWidget::customContextMenuRequested, this,
            [this, devices](const QPoint& at) { listMenu_->popup(devices->viewport()->mapToGlobal(at)); });
    TFTry_Uplink::addMenuItem(*listMenu_, messages_, boxes_, [this] {
        return TFTry_Uplink::Records{state_.run.Project_Dir, &editor_.shownRecords()};
    });
}

QWidget* TFLoRaWAN_Gateway::buildButtons() {
    auto* panel = new QWidget(this);
    panel->setFixedHeight(ButtonPanelHeight);
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(6, 6, 6, 6);
    std::array<QPushButton*, Buttons.size()> buttons{};
    for (std::size_t i = 0; i < Buttons.size(); ++i) {
        buttons[i] = named<QPushButton>(Buttons[i].name, panel);
        buttons[i]->setFixedSize(ButtonWidth, ButtonHeight);
        // the edited table loses the focus, and is stored, before the button acts
        buttons[i]->setFocusPolicy(Qt::StrongFocus);
        // Enter belongs to the tables: it never presses OK
        buttons[i]->setAutoDefault(false);
        texts_.caption(buttons[i], Buttons[i].caption);
        texts_.hint(buttons[i], Buttons[i].hint);
        layout->addWidget(buttons[i]);
    }
    layout->addStretch(1);
    auto [ok, cancel, del, ins, copy, paste, keys] = buttons;
    okButton_ = ok;
    keysButton_ = keys;
    connect(ok, &QPushButton::clicked, this, &TFLoRaWAN_Gateway::Btn_OKClick);
    connect(cancel, &QPushButton::clicked, this, &TFLoRaWAN_Gateway::reject);
    connect(del, &QPushButton::clicked, this, [this, del] { rowButton(del, &GatewayEditor::deleteRow); });
    connect(ins, &QPushButton::clicked, this, [this, ins] { rowButton(ins, &GatewayEditor::insertRow); });
    connect(copy, &QPushButton::clicked, this, [this, copy] {
        copy->setFocus(Qt::OtherFocusReason);
        editor_.copyRow(currentRow(editor_.lastGrid()));
    });
    connect(paste, &QPushButton::clicked, this,
            [this, paste] { rowButton(paste, &GatewayEditor::pasteRow); });
    connect(keys, &QPushButton::clicked, this, [this, keys] {
        keys->setFocus(Qt::OtherFocusReason); // a key being typed is stored first
        generateKeys();
    });
    return panel;
}

void TFLoRaWAN_Gateway::Set_Lang() {
    setWindowTitle(messageText(messages_, 5400));
    title_->setDescription(messageText(messages_, 5401));
    texts_.apply(messages_);
    // the first sheet is always titled "Uplink Rules", whichever table it holds
    tabs_->setTabText(0, messageText(messages_, 5416));
    tabs_->setTabText(1, messageText(messages_, 5417));
    for (auto* model : models_)
        emit model->headerDataChanged(Qt::Horizontal, 0, model->columnCount() - 1);
    for (auto* view : views_)
        view->fitColumns();
    for (const ListMenuItem& item : ListMenu)
        listMenu_->findChild<QAction*>(QString::fromLatin1(item.name))
            ->setText(messageText(messages_, item.caption));
    listMenu_->setTitle(messageText(messages_, msg::ListsMenuTitle));
}

void TFLoRaWAN_Gateway::showEvent(QShowEvent* event) {
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void TFLoRaWAN_Gateway::FormShow() {
    const GatewayLoad load = editor_.open(state_.run.Project_Dir);
    layOutByMode();
    applyTableOptions();
    refreshTables();
    showDeviceRow(0);
    for (auto* view : views_) {
        view->horizontalScrollBar()->setValue(0); // the row numbers in sight
        view->setCurrentIndex(view->model()->index(0, 1));
    }
    if (!load.complete())
        QTimer::singleShot(0, this, [this, load] { reportLoad(load); });
}

void TFLoRaWAN_Gateway::reportLoad(const GatewayLoad& load) {
    boxes_.error(this, messageText(messages_, msg::GatewayFileIncomplete) + '\n' +
                           lines(messages_, load.reports()) + QStringLiteral("\n\n") +
                           messageText(messages_, msg::ReadValuesShownUntilOK));
}

// End-node mode has no device table, and its first sheet, titled "Uplink Rules", holds the downlink
// table: the converter's uplinks are what a gateway calls downlinks.
void TFLoRaWAN_Gateway::layOutByMode() {
    const bool gateway = editor_.modeMaster();
    devicePanel_->setVisible(gateway);
    keysButton_->setVisible(gateway);
    keysAction_->setEnabled(gateway);
    const QSignalBlocker quiet(tabs_);
    tabs_->clear();
    tabs_->addTab(sheets_[gateway ? 0 : 1], QString());
    tabs_->addTab(sheets_[gateway ? 1 : 0], QString());
    tabs_->setCurrentIndex(0);
    Set_Lang();
    setKeyboardOrder();
}

// The sheets move into the tabs after the buttons were made: the device table, the tabs, the rule
// tables in the order of their tabs, then the buttons.
void TFLoRaWAN_Gateway::setKeyboardOrder() {
    const auto tableOn = [this](int tab) {
        return views_[tabs_->widget(tab) == sheets_[0] ? UplinkGrid : DownlinkGrid];
    };
    QWidget::setTabOrder(views_[DeviceGrid], tabs_->tabBar());
    QWidget::setTabOrder(tabs_->tabBar(), tableOn(0));
    QWidget::setTabOrder(tableOn(0), tableOn(1));
    QWidget::setTabOrder(tableOn(1), okButton_);
}

void TFLoRaWAN_Gateway::applyTableOptions() {
    for (auto* view : views_) {
        view->setJumpOnEnter(state_.settings.Enable_Jump_Field_Tables);
        view->setAutoSizeOnDoubleClick(state_.settings.Double_Click_Auto_Size);
    }
}

void TFLoRaWAN_Gateway::refreshTables() {
    for (auto* model : models_)
        model->refresh();
}

void TFLoRaWAN_Gateway::showDeviceRow(int row) {
    movingSelection_ = true;
    GatewayTableView* devices = views_[DeviceGrid];
    const int column = std::max(devices->currentIndex().column(), 1);
    devices->setCurrentIndex(devices->model()->index(row, column));
    movingSelection_ = false;
}

bool TFLoRaWAN_Gateway::holdsFocus(GridId grid, QWidget* widget) const {
    return widget && (widget == views_[grid] || views_[grid]->isAncestorOf(widget));
}

// Grid_Enter and Grid_Exit: a cell editor inside a table still counts as the table.
void TFLoRaWAN_Gateway::focusChanged(QWidget* old, QWidget* now) {
    if (!isVisible())
        return;
    for (GridId grid : {DeviceGrid, UplinkGrid, DownlinkGrid}) {
        const bool was = holdsFocus(grid, old);
        const bool is = holdsFocus(grid, now);
        if (was && !is)
            editor_.Grid_Exit(grid);
        if (is && !was)
            editor_.Grid_Enter(grid);
    }
}

void TFLoRaWAN_Gateway::deviceRowChanged(const QModelIndex& current, const QModelIndex& previous) {
    if (movingSelection_ || !current.isValid() || !isVisible())
        return;
    WindowQuestions questions(this, messages_, boxes_);
    if (!editor_.selectDevice(current.row(), questions)) {
        QTimer::singleShot(0, this, [this, row = previous.row()] {
            showDeviceRow(row);
            goBack();
        });
        return;
    }
    models_[UplinkGrid]->refresh();
    models_[DownlinkGrid]->refresh();
}

// Without a device table the row buttons act on the table the user sees.
void TFLoRaWAN_Gateway::tabChanged(int index) {
    if (!editor_.modeMaster() && index >= 0)
        editor_.Grid_Enter(tabs_->widget(index) == sheets_[0] ? UplinkGrid : DownlinkGrid);
}

int TFLoRaWAN_Gateway::currentRow(GridId grid) const {
    const QModelIndex current = views_[grid]->currentIndex();
    return current.isValid() ? current.row() : 0;
}

void TFLoRaWAN_Gateway::rowButton(QPushButton* button,
                                  void (GatewayEditor::*operation)(int, GridQuestions&)) {
    button->setFocus(Qt::OtherFocusReason);
    const GridId grid = editor_.lastGrid();
    WindowQuestions questions(this, messages_, boxes_);
    (editor_.*operation)(currentRow(grid), questions);
    refreshTables();
    if (grid == DeviceGrid)
        showDeviceRow(editor_.shownDevice());
    if (editor_.goBackTo())
        goBack();
}

// The rows of the selected device cells, or the current row when none is selected.
std::vector<int> TFLoRaWAN_Gateway::selectedDeviceRows() const {
    std::set<int> rows;
    for (const QModelIndex& cell : views_[DeviceGrid]->selectionModel()->selectedIndexes())
        rows.insert(cell.row());
    if (rows.empty())
        rows.insert(currentRow(DeviceGrid));
    return {rows.begin(), rows.end()};
}

void TFLoRaWAN_Gateway::generateKeys() {
    WindowQuestions questions(this, messages_, boxes_);
    editor_.generateKeys(selectedDeviceRows(), questions);
    models_[DeviceGrid]->refresh();
}

void TFLoRaWAN_Gateway::goBack() {
    const auto place = editor_.goBackTo();
    if (!place)
        return;
    GatewayTableView* view = views_[place->grid];
    if (place->grid != DeviceGrid)
        tabs_->setCurrentWidget(sheets_[place->grid == UplinkGrid ? 0 : 1]);
    view->setFocus(Qt::OtherFocusReason);
    view->setCurrentIndex(view->model()->index(place->row, 1));
}

// The file is read before the user is asked about rows the import would drop, so that cancelling the
// file dialog or picking an unreadable file changes nothing.
void TFLoRaWAN_Gateway::importList(int caption, ListImporter import, const ImportSummary& summary) {
    // where the exports are offered to be saved
    const auto path = files_.openFile(this, messageText(messages_, caption),
                                      QString::fromStdString(pathToUtf8(state_.run.Project_Dir)),
                                      filters(messages_, {msg::ListFilesFilter, msg::AllFilesFilter}));
    if (!path)
        return;
    const std::string source = QFileInfo(*path).fileName().toStdString();
    const auto table = readListFile(*path, source);
    if (!table)
        return boxes_.error(this, text(messages_, table.error()));
    WindowQuestions questions(this, messages_, boxes_);
    const bool ready = editor_.readyForImport(questions);
    refreshTables();
    if (!ready)
        return goBack();
    const auto imported = (editor_.*import)(table.value(), source);
    if (!imported)
        return boxes_.error(this, text(messages_, imported.error()));
    if (!imported.value().rowFailures.empty())
        return reportRefusedRows(source, imported.value().rowFailures);
    refreshTables();
    showDeviceRow(editor_.shownDevice());
    boxes_.information(this, lines(messages_, summary(imported.value())) + '\n' +
                                 messageText(messages_, msg::ImportedSavedOnOK));
}

void TFLoRaWAN_Gateway::reportRefusedRows(const std::string& source, const std::vector<RowFailure>& refused) {
    QStringList rows;
    for (const RowFailure& row : refused)
        rows << text(messages_, row.where) + text(messages_, row.why);
    boxes_.errorList(this, text(messages_, {msg::ListRowsRefused, {source, refusedRowCount(refused)}}), rows);
}

void TFLoRaWAN_Gateway::exportDeviceList() {
    QStringList formatFilters;
    for (const auto& [filter, format] : DeviceListFormats)
        formatFilters << messageText(messages_, filter);
    const auto choice = files_.saveFile(
        this, messageText(messages_, msg::ExportDevicesCaption),
        QString::fromStdString(pathToUtf8(state_.run.Project_Dir / "devices.csv")), formatFilters);
    if (!choice)
        return;
    const bool withKeys = boxes_.question(this, messageText(messages_, msg::ExportKeysQuestion));
    const DeviceCsvFormat format = DeviceListFormats.at(static_cast<std::size_t>(choice->filter)).second;
    writeList(choice->path, exportDevices(editor_.shownRecords(), format, withKeys));
}

void TFLoRaWAN_Gateway::exportRuleList() {
    const auto choice =
        files_.saveFile(this, messageText(messages_, msg::ExportRulesCaption),
                        QString::fromStdString(pathToUtf8(state_.run.Project_Dir / "rules.csv")),
                        filters(messages_, {msg::RuleListFilter}));
    if (choice)
        writeList(choice->path, exportRules(editor_.shownRecords()));
}

void TFLoRaWAN_Gateway::writeList(const QString& path, const std::string& list) {
    if (const auto written = writeFileAtomically(pathFromUtf8(path.toStdString()), list); !written)
        boxes_.error(this, text(messages_, written.error()));
}

// The map of the records as the tables show them, saved or not.
void TFLoRaWAN_Gateway::showDataAreaMap() {
    auto map = compiler::Data_Area_Map(state_.run.Project_Dir, gatewayDocumentText(editor_.shownRecords()));
    if (!map)
        return boxes_.error(this, text(messages_, map.error()));
    // made on first use: most sessions never open it
    if (!mapWindow_)
        mapWindow_ = new TFData_Area_Map(messages_, boxes_, files_, this);
    mapWindow_->showMap(std::move(map.value()), state_.run.Project_Dir);
}

void TFLoRaWAN_Gateway::Btn_OKClick() {
    findChild<QPushButton*>(QStringLiteral("Btn_OK"))->setFocus(Qt::OtherFocusReason);
    WindowQuestions questions(this, messages_, boxes_);
    if (editor_.confirm(questions)) {
        warnIfTooLarge();
        accept();
        return;
    }
    refreshTables();
    goBack();
}

// Saved, but the converter could not take it: the installer learns it now, not at the update. The
// judgement is compile's own, so the size named is the one compile would refuse.
void TFLoRaWAN_Gateway::warnIfTooLarge() {
    const auto refusals = compiler::BankCompiler(state_.run.Project_Dir).check();
    if (!refusals)
        return;
    for (const Failure& refusal : refusals.value()) {
        if (refusal.message == msg::Bank2TooLarge)
            boxes_.warning(this, QString::fromStdString(messages_.format(refusal)));
    }
}

void TFLoRaWAN_Gateway::reject() {
    if (editor_.changed() && !boxes_.question(this, messageText(messages_, CancelQuestion)))
        return;
    QDialog::reject();
}

} // namespace velloran
