#include "common/gui/MessageBoxes.h"

#include "common/gui/FormRows.h"
#include "common/gui/FormTexts.h"
#include "text/MessageCatalogue.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace velloran {
namespace {

constexpr std::array<std::pair<QMessageBox::StandardButton, int>, 4> ButtonCaptions = {{
    {QMessageBox::Ok, msg::ButtonOK},
    {QMessageBox::Cancel, msg::ButtonCancel},
    {QMessageBox::Yes, msg::ButtonYes},
    {QMessageBox::No, msg::ButtonNo},
}};

} // namespace

QMessageBox::StandardButton QtMessageBoxes::show(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                                 QMessageBox::StandardButtons buttons) {
    QMessageBox box(icon, QApplication::applicationDisplayName(), text, buttons, parent);
    for (const auto& [button, caption] : ButtonCaptions)
        if (buttons & button)
            box.button(button)->setText(messageText(messages_, caption));
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void QtMessageBoxes::error(QWidget* parent, const QString& text) {
    show(parent, QMessageBox::Critical, text, QMessageBox::Ok);
}

void QtMessageBoxes::warning(QWidget* parent, const QString& text) {
    show(parent, QMessageBox::Warning, text, QMessageBox::Ok);
}

void QtMessageBoxes::information(QWidget* parent, const QString& text) {
    show(parent, QMessageBox::Information, text, QMessageBox::Ok);
}

void QtMessageBoxes::errorList(QWidget* parent, const QString& text, const QStringList& rows) {
    QDialog dialog(parent);
    dialog.setWindowTitle(QApplication::applicationDisplayName());
    auto* icon = new QLabel(&dialog);
    const int iconSize = dialog.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &dialog);
    icon->setPixmap(dialog.style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(iconSize));
    auto* label = new QLabel(text, &dialog);
    label->setWordWrap(true);
    auto* list = named<QListWidget>("LB_Rows", &dialog);
    list->addItems(rows);
    list->setMinimumWidth(list->sizeHintForColumn(0) + 2 * list->frameWidth());
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(messageText(messages_, msg::ButtonOK));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    auto* layout = new QGridLayout(&dialog);
    layout->addWidget(icon, 0, 0, Qt::AlignTop);
    layout->addWidget(label, 0, 1);
    layout->addWidget(list, 1, 1);
    layout->addWidget(buttons, 2, 0, 1, 2);
    dialog.exec();
}

bool QtMessageBoxes::question(QWidget* parent, const QString& text) {
    return show(parent, QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

bool QtMessageBoxes::confirm(QWidget* parent, const QString& text) {
    return show(parent, QMessageBox::Warning, text, QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

int QtMessageBoxes::choose(QWidget* parent, const QString& text, const QStringList& buttons,
                           int defaultButton) {
    QMessageBox box(QMessageBox::Warning, QApplication::applicationDisplayName(), text, QMessageBox::NoButton,
                    parent);
    std::vector<QAbstractButton*> added;
    for (const QString& caption : buttons)
        added.push_back(box.addButton(caption, QMessageBox::ActionRole));
    box.setDefaultButton(static_cast<QPushButton*>(added.at(static_cast<std::size_t>(defaultButton))));
    box.setEscapeButton(added.at(static_cast<std::size_t>(defaultButton)));
    box.exec();
    const auto pressed = std::ranges::find(added, box.clickedButton());
    return pressed == added.end() ? defaultButton : static_cast<int>(pressed - added.begin());
}

ChangedFileChoice askAboutChangedFile(MessageBoxes& boxes, QWidget* parent, const Messages& messages,
                                      const QString& text) {
    constexpr std::array Choices = {ChangedFileChoice::Reload, ChangedFileChoice::Overwrite,
                                    ChangedFileChoice::GoBack};
    const QStringList buttons = {messageText(messages, msg::ChangedFileReload),
                                 messageText(messages, msg::ChangedFileOverwrite),
                                 messageText(messages, msg::ChangedFileGoBack)};
    const int pressed = boxes.choose(parent, text, buttons, static_cast<int>(Choices.size()) - 1);
    return pressed >= 0 && pressed < static_cast<int>(Choices.size())
               ? Choices[static_cast<std::size_t>(pressed)]
               : ChangedFileChoice::GoBack;
}

} // namespace velloran
