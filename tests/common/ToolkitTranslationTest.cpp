#include "common/gui/ToolkitTranslation.h"

#include "common/gui/WindowTexts.h"
#include "text/MessageCatalogue.h"
#include "text/Messages.h"

#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QPushButton>

namespace velloran {
namespace {

QString cancelCaption() {
    QDialogButtonBox box(QDialogButtonBox::Cancel);
    return box.button(QDialogButtonBox::Cancel)->text();
}

// The toolkit's own buttons, as in its file dialogs, follow the language of the message table.
TEST(ToolkitTranslation, FollowsTheLanguageOfTheMessageTable) {
    Messages messages;
    messages.replace(msg::ToolkitLanguage, "de");
    const ToolkitTranslation toolkit(messages);
    EXPECT_EQ(cancelCaption(), "Abbrechen");
    messages.replace(msg::ToolkitLanguage, "it");
    WindowTexts::applyAll();
    EXPECT_EQ(cancelCaption(), "Annulla");
    messages.replace(msg::ToolkitLanguage, "en");
    WindowTexts::applyAll();
    EXPECT_EQ(cancelCaption(), "Cancel") << "no translation of the toolkit: its own English";
}

} // namespace
} // namespace velloran
