#include "app/gui/ProgramApplication.h"

#include "common/gui/FormTexts.h"
#include "common/gui/MessageBoxes.h"
#include "text/MessageCatalogue.h"

#include <new>

namespace velloran {

bool ProgramApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::bad_alloc&) {
        if (!boxes_)
            throw;
        boxes_->error(activeWindow(), messageText(*messages_, msg::OutOfMemory));
        return false;
    }
}

} // namespace velloran
