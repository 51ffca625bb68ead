#pragma once

#include <QString>
#include <QWidget>

#include <string>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QLineEdit;

namespace velloran {

class FormTexts;

// A widget carrying its object name, the name tests and the element tables find it by.
template <class Widget> Widget* named(const char* name, QWidget* parent = nullptr) {
    auto* widget = new Widget(parent);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// How many characters can be typed into the box.
// The dialogs' OK and Cancel buttons, side by side at the right.
QBoxLayout* okCancelRow(QWidget* ok, QWidget* cancel);

void limitTyping(QLineEdit* edit, int characters);

// Shows a loaded text whole, even one longer than the typing limit: the limit only stops typing.
void showText(QLineEdit* edit, const std::string& text);

// Builds the rows of a form: each row one line of fixed height with its caption (a label or a check
// box) and, beside it, its control. Captions and hints are message-table entries, recorded in the
// window's FormTexts so that a change of language applies them again.
class FormRows {
public:
    struct Metrics {
        int rowHeight = 28;
        int captionWidth = 150;
        int controlWidth = 180;
    };

    explicit FormRows(FormTexts& texts) : FormRows(texts, Metrics{}) {}
    FormRows(FormTexts& texts, Metrics metrics) : texts_(texts), metrics_(metrics) {}

    // Adds the row to `rows` (a layout set on a widget). Without a control the caption takes the line.
    QWidget* addRow(QBoxLayout* rows, QWidget* caption, int captionMessage, QWidget* control = nullptr);
    QLineEdit* addEditRow(QBoxLayout* rows, const char* label, int labelMessage, const char* edit, int hint);
    QComboBox* addListRow(QBoxLayout* rows, const char* label, int labelMessage, const char* list, int hint);
    QCheckBox* addCheckRow(QBoxLayout* rows, const char* box, int caption, int hint);

private:
    FormTexts& texts_;
    Metrics metrics_;
};

} // namespace velloran
