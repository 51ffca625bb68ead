#pragma once

#include <QString>

#include <vector>

class QWidget;

namespace velloran {

class Messages;

// The message-table entries of a window's captions and hints, applied again at every language change.
class FormTexts {
public:
    // `prefix` goes before the entry's text, as the number of a panel ("2. ").
    void caption(QWidget* widget, int message, const QString& prefix = {}) {
        captions_.push_back({widget, message, prefix});
    }
    void hint(QWidget* widget, int message) { hints_.push_back({widget, message, {}}); }

    // Labels, check boxes, buttons and panels take their caption as "text"; hints become tool tips.
    void apply(const Messages& messages) const;

private:
    struct Entry {
        QWidget* widget;
        int message;
        QString prefix;
    };
    std::vector<Entry> captions_;
    std::vector<Entry> hints_;
};

// An entry of the table as a QString.
QString messageText(const Messages& messages, int number);

} // namespace velloran
