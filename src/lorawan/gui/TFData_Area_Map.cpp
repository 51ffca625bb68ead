#include "lorawan/gui/TFData_Area_Map.h"

#include "common/SingleFileSave.h"
#include "common/Utf.h"
#include "common/gui/FileDialogs.h"
#include "common/gui/FormRows.h"
#include "common/gui/FormTexts.h"
#include "common/gui/MessageBoxes.h"
#include "common/gui/WindowTexts.h"
#include "compiler/RegisterList.h"
#include "text/MessageCatalogue.h"
#include "text/Messages.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace velloran {
namespace {

constexpr int ClientWidth = 900;
constexpr int ClientHeight = 520;
constexpr int RowHeight = 20;
constexpr int WarningRows = 4;
// the rows of rules that write bytes another rule writes too
const QColor OverlapBackground(255, 214, 214);

QString fromUtf8(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

TFData_Area_Map::TFData_Area_Map(const Messages& messages, MessageBoxes& boxes, FileDialogs& files,
                                 QWidget* parent)
    : QDialog(parent), messages_(messages), boxes_(boxes), files_(files) {
    setObjectName(QStringLiteral("TFData_Area_Map"));
    resize(ClientWidth, ClientHeight);
    summary_ = named<QLabel>("LData_Area_Summary", this);
    summary_->setWordWrap(true);
    warningsTitle_ = named<QLabel>("LData_Area_Warnings", this);
    warnings_ = named<QListWidget>("LB_Data_Area_Warnings", this);
    warnings_->setMaximumHeight(WarningRows * RowHeight + 2 * warnings_->frameWidth());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summary_);
    layout->addWidget(buildTable(), 1);
    layout->addWidget(warningsTitle_);
    layout->addWidget(warnings_);
    layout->addLayout(buildButtons());
    WindowTexts::add(this, [this] { Set_Lang(); });
    Set_Lang();
}

QTableView* TFData_Area_Map::buildTable() {
    model_ = new QStandardItemModel(this);
    table_ = named<QTableView>("SG_Data_Area_Map", this);
    table_->setModel(model_);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setDefaultSectionSize(RowHeight);
    table_->horizontalHeader()->setStretchLastSection(true);
    return table_;
}

QHBoxLayout* TFData_Area_Map::buildButtons() {
    save_ = named<QPushButton>("Btn_Save_Registers", this);
    save_->setAutoDefault(false);
    connect(save_, &QPushButton::clicked, this, &TFData_Area_Map::saveRegisterList);
    close_ = named<QPushButton>("Btn_Close", this);
    close_->setAutoDefault(false);
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(save_);
    buttons->addStretch(1);
    buttons->addWidget(close_);
    return buttons;
}

void TFData_Area_Map::showMap(compiler::DataAreaMap map, const std::filesystem::path& folder) {
    map_ = std::move(map);
    folder_ = folder;
    Set_Lang();
    table_->resizeColumnsToContents();
    open();
}

void TFData_Area_Map::Set_Lang() {
    setWindowTitle(messageText(messages_, msg::MapWindowTitle));
    summary_->setText(fromUtf8(messages_.format(compiler::mapSummary(map_))));
    save_->setText(messageText(messages_, msg::MapSaveRegisters));
    close_->setText(messageText(messages_, msg::MapClose));
    fillTable();
    fillWarnings();
}

void TFData_Area_Map::fillTable() {
    model_->clear();
    QStringList headings;
    for (int entry = msg::MapColumnFirst; entry <= msg::MapColumnLast; ++entry)
        headings << messageText(messages_, entry);
    model_->setHorizontalHeaderLabels(headings);
    const std::string overlapMark = messages_[msg::MapOverlapMark];
    for (const compiler::MapEntry& entry : map_.entries) {
        QList<QStandardItem*> row;
        for (const std::string& cell : compiler::tableCells(entry, overlapMark)) {
            auto* item = new QStandardItem(fromUtf8(cell));
            if (entry.overlaps)
                item->setBackground(OverlapBackground);
            row << item;
        }
        model_->appendRow(row);
    }
}

void TFData_Area_Map::fillWarnings() {
    warnings_->clear();
    for (const Failure& warning : map_.warnings)
        warnings_->addItem(fromUtf8(messages_.format(warning)));
    warningsTitle_->setText(messageText(messages_, msg::MapWarnings));
    warningsTitle_->setVisible(!map_.warnings.empty());
    warnings_->setVisible(!map_.warnings.empty());
}

void TFData_Area_Map::saveRegisterList() {
    const auto choice = files_.saveFile(this, messageText(messages_, msg::SaveRegistersCaption),
                                        QString::fromStdString(pathToUtf8(folder_ / "registers.csv")),
                                        {messageText(messages_, msg::RegisterListFilter)});
    if (!choice)
        return;
    const auto written =
        writeFileAtomically(pathFromUtf8(choice->path.toStdString()), compiler::registerList(map_));
    if (!written)
        boxes_.error(this, fromUtf8(messages_.format(written.error())));
}

} // namespace velloran
