#pragma once

#include <QObject>
#include <QTranslator>

namespace velloran {

class Messages;

// The toolkit's own texts (the file dialogs, the standard buttons it draws) in the language of the
// message table: the table names the toolkit's language code, and the toolkit's translation of that
// code is loaded where the system keeps it. A language the toolkit has no translation for leaves its
// texts English. Follows every change of language.
class ToolkitTranslation final : public QObject {
public:
    explicit ToolkitTranslation(const Messages& messages);
    ~ToolkitTranslation() override;

private:
    void apply();

    const Messages& messages_;
    QTranslator translator_;
};

} // namespace velloran
