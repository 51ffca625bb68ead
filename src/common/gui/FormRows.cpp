#include "common/gui/FormRows.h"

#include "common/gui/FormTexts.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

namespace velloran {
namespace {

// Dynamic property of an edit box: how many characters can be typed into it.
constexpr const char* TypingLimit = "typingLimit";

} // namespace

QBoxLayout* okCancelRow(QWidget* ok, QWidget* cancel) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

void limitTyping(QLineEdit* edit, int characters) {
    edit->setProperty(TypingLimit, characters);
    edit->setMaxLength(characters);
}

void showText(QLineEdit* edit, const std::string& text) {
    const QString shown = QString::fromStdString(text);
    const int limit = edit->property(TypingLimit).toInt();
    if (limit > 0)
        edit->setMaxLength(std::max(limit, static_cast<int>(shown.size())));
    edit->setText(shown);
}

QWidget* FormRows::addRow(QBoxLayout* rows, QWidget* caption, int captionMessage, QWidget* control) {
    auto* row = new QWidget(rows->parentWidget());
    row->setFixedHeight(metrics_.rowHeight);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    caption->setParent(row);
    layout->addWidget(caption, control ? 0 : 1);
    if (control) {
        caption->setFixedWidth(metrics_.captionWidth);
        control->setParent(row);
        layout->addWidget(control);
        layout->addStretch(1);
    }
    texts_.caption(caption, captionMessage);
    rows->addWidget(row);
    return row;
}

QLineEdit* FormRows::addEditRow(QBoxLayout* rows, const char* label, int labelMessage, const char* edit,
                                int hint) {
    auto* box = named<QLineEdit>(edit);
    box->setFixedWidth(metrics_.controlWidth);
    texts_.hint(box, hint);
    addRow(rows, named<QLabel>(label), labelMessage, box);
    return box;
}

QComboBox* FormRows::addListRow(QBoxLayout* rows, const char* label, int labelMessage, const char* list,
                                int hint) {
    auto* box = named<QComboBox>(list);
    box->setFixedWidth(metrics_.controlWidth);
    texts_.hint(box, hint);
    addRow(rows, named<QLabel>(label), labelMessage, box);
    return box;
}

QCheckBox* FormRows::addCheckRow(QBoxLayout* rows, const char* box, int caption, int hint) {
    auto* check = named<QCheckBox>(box);
    texts_.hint(check, hint);
    addRow(rows, check, caption);
    return check;
}

} // namespace velloran
