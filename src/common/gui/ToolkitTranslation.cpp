#include "common/gui/ToolkitTranslation.h"

#include "common/gui/FormTexts.h"
#include "common/gui/WindowTexts.h"
#include "text/MessageCatalogue.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace velloran {

ToolkitTranslation::ToolkitTranslation(const Messages& messages) : messages_(messages) {
    apply();
    WindowTexts::add(this, [this] { apply(); });
}

ToolkitTranslation::~ToolkitTranslation() {
    QCoreApplication::removeTranslator(&translator_);
}

void ToolkitTranslation::apply() {
    QCoreApplication::removeTranslator(&translator_);
    const QString code = messageText(messages_, msg::ToolkitLanguage);
    if (translator_.load(QStringLiteral("qtbase_") + code,
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&translator_);
}

} // namespace velloran
