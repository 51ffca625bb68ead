#pragma once

#include <QString>

#include <vector>

class QWidget;

namespace velloran {

class Messages;

// The message-table entries of a window's captions and hints, applied again at every language change.
class FormTexts {
public:
    void caption(QWidget* widget, int message) { captions_.push_back({widget, message}); }
    void hint(QWidget* widget, int message) { hints_.push_back({widget, message}); }

    // Labels, check boxes and buttons take their caption as "text"; hints become tool tips.
    void apply(const Messages& messages) const;

private:
    struct Entry {
        QWidget* widget;
        int message;
    };
    std::vector<Entry> captions_;
    std::vector<Entry> hints_;
};

// An entry of the table as a QString.
QString messageText(const Messages& messages, int number);

} // namespace velloran
