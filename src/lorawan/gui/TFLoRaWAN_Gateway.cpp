#include "lorawan/gui/TFLoRaWAN_Gateway.h"

#include "common/Defaults.h"
#include "common/XmlFile.h"
#include "common/gui/FormRows.h"
#include "common/gui/MessageBoxes.h"
#include "common/gui/TitlePanel.h"
#include "common/gui/WindowLook.h"
#include "common/gui/WindowTexts.h"
#include "compiler/BankCompiler.h"
#include "lorawan/gui/DeviceListController.h"
#include "lorawan/gui/GatewayTableModel.h"
#include "lorawan/gui/GatewayTableView.h"
#include "lorawan/gui/GridQuestionBoxes.h"
#include "text/MessageCatalogue.h"
#include "text/Messages.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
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

struct RowButton {
    const char* name;
    int caption;
    int hint;
};

constexpr std::array<RowButton, 7> Buttons = {{
    {"Btn_OK", msg::GatewayOK, msg::GatewayOKHint},
    {"Btn_Cancel", msg::GatewayCancel, msg::GatewayCancelHint},
    {"Btn_DelRow", msg::GatewayDeleteRow, msg::GatewayDeleteRowHint},
    {"Btn_InsRow", msg::GatewayInsertRow, msg::GatewayInsertRowHint},
    {"Btn_CopyRow", msg::GatewayCopyRow, msg::GatewayCopyRowHint},
    {"Btn_PasteRow", msg::GatewayPasteRow, msg::GatewayPasteRowHint},
    {"Btn_GenKeys", msg::GenerateKeysCaption, msg::GenerateKeysHint},
}};

} // namespace

TFLoRaWAN_Gateway::TFLoRaWAN_Gateway(const ProgramValues& values, const Messages& messages,
                                     MessageBoxes& boxes, FileDialogs& files, QWidget* parent)
    : QDialog(parent), values_(values), messages_(messages), boxes_(boxes), files_(files) {
    FormCreate();
}

void TFLoRaWAN_Gateway::FormCreate() {
    setObjectName(QStringLiteral("TFLoRaWAN_Gateway"));
    paintBackground(this);
    resize(ClientWidth, ClientHeight);
    move(QGuiApplication::primaryScreen()->availableGeometry().center() - rect().center());
    title_ = new TitlePanel(SoftwareCode, this);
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
    buildListMenu(layout);
    WindowTexts::add(this, [this] { Set_Lang(); });
    Set_Lang();
}

QWidget* TFLoRaWAN_Gateway::buildDevicePanel() {
    devicePanel_ = named<QWidget>("PLoRaWAN_Device_List");
    auto* layout = new QVBoxLayout(devicePanel_);
    layout->setContentsMargins(4, 2, 4, 2);
    auto* label = named<QLabel>("LLoRaWAN_Device_List_Title");
    texts_.caption(label, msg::DevicesListCaption);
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
    texts_.caption(label, msg::DeviceRulesListCaption);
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

void TFLoRaWAN_Gateway::buildListMenu(QVBoxLayout* layout) {
    DeviceListController::Tables tables{[this] { refreshTables(); }, [this] { goBack(); },
                                        [this] { showDeviceRow(editor_.shownDevice()); },
                                        [this] { return selectedDeviceRows(); }};
    lists_ = new DeviceListController(this, editor_, values_.projectDir, messages_, boxes_, files_,
                                      std::move(tables));
    lists_->openOnRightClick(views_[DeviceGrid]);
    // the device table's menu, also by the keyboard: Alt and its letter, or each item's shortcut
    menuBar_ = named<QMenuBar>("MM_Gateway", this);
    menuBar_->addMenu(lists_->menu());
    layout->setMenuBar(menuBar_);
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
        lists_->generateKeys();
    });
    return panel;
}

void TFLoRaWAN_Gateway::Set_Lang() {
    setWindowTitle(messageText(messages_, msg::GatewayTitle));
    title_->setDescription(messageText(messages_, msg::GatewayDescription));
    texts_.apply(messages_);
    // the first sheet is always titled "Uplink Rules", whichever table it holds
    tabs_->setTabText(0, messageText(messages_, msg::UplinkRulesTab));
    tabs_->setTabText(1, messageText(messages_, msg::DownlinkRulesTab));
    for (auto* model : models_)
        emit model->headerDataChanged(Qt::Horizontal, 0, model->columnCount() - 1);
    for (auto* view : views_)
        view->fitColumns();
    lists_->Set_Lang();
}

void TFLoRaWAN_Gateway::showEvent(QShowEvent* event) {
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void TFLoRaWAN_Gateway::FormShow() {
    const GatewayLoad load = editor_.open(values_.projectDir);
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
                           failureLines(messages_, load.reports()) + QStringLiteral("\n\n") +
                           messageText(messages_, msg::ReadValuesShownUntilOK));
}

// End-node mode has no device table, and its first sheet, titled "Uplink Rules", holds the downlink
// table: the converter's uplinks are what a gateway calls downlinks.
void TFLoRaWAN_Gateway::layOutByMode() {
    const bool gateway = editor_.modeMaster();
    devicePanel_->setVisible(gateway);
    keysButton_->setVisible(gateway);
    lists_->enableKeys(gateway);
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
        view->setJumpOnEnter(values_.jumpOnEnter);
        view->setAutoSizeOnDoubleClick(values_.autoSizeOnDoubleClick);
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

// The tables go after this window's own members, and the focus leaves them as they go: that focus
// change must not reach a window already partly gone.
TFLoRaWAN_Gateway::~TFLoRaWAN_Gateway() {
    disconnect(qApp, &QApplication::focusChanged, this, &TFLoRaWAN_Gateway::focusChanged);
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
    GridQuestionBoxes questions(this, messages_, boxes_);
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
    GridQuestionBoxes questions(this, messages_, boxes_);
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

void TFLoRaWAN_Gateway::Btn_OKClick() {
    okButton_->setFocus(Qt::OtherFocusReason);
    GridQuestionBoxes questions(this, messages_, boxes_);
    if (editor_.confirm(questions,
                        [this](const DeviceList& records) { return warningsBeforeSaving(records); })) {
        warnIfTooLarge();
        accept();
        return;
    }
    refreshTables();
    goBack();
}

// The warnings about the rules as compile would read them with the project's parameters; the
// parameters' own warnings belong to their window.
std::vector<Failure> TFLoRaWAN_Gateway::warningsBeforeSaving(const DeviceList& records) const {
    const auto document = parseXmlText(gatewayDocumentText(records));
    if (!document)
        return {};
    return compiler::BankCompiler(values_.projectDir).warnings({nullptr, document.get()}).gatewayRules;
}

// Saved, but the converter could not take it: the installer learns it now, not at the update. The
// judgement is compile's own, so the size named is the one compile would refuse.
void TFLoRaWAN_Gateway::warnIfTooLarge() {
    const auto refusals = compiler::BankCompiler(values_.projectDir).check();
    if (!refusals)
        return;
    for (const Failure& refusal : refusals.value()) {
        if (refusal.message == msg::Bank2TooLarge)
            boxes_.warning(this, QString::fromStdString(messages_.format(refusal)));
    }
}

void TFLoRaWAN_Gateway::reject() {
    if (editor_.changed() && !boxes_.question(this, messageText(messages_, msg::ExitWithoutSavingQuestion)))
        return;
    QDialog::reject();
}

} // namespace velloran
