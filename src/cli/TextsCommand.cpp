#include "cli/Commands.h"
#include "common/Utf.h"
#include "text/LanguageFile.h"
#include "text/Messages.h"

namespace velloran::cli {

int runTexts(const Arguments& args, std::ostream& out, std::ostream& err) {
    Messages messages;
    if (args.size() == 2 && args[0] == "--language") {
        if (const auto read = Read_Lang_File(messages, pathFromUtf8(args[1])); !read) {
            printFailure(err, read.error());
            return ExitUsageOrUnreadable;
        }
    } else if (!args.empty()) {
        err << "Usage: velloran-cli texts [--language FILE]\n";
        return ExitUsageOrUnreadable;
    }
    out << languageFileText(messages);
    return out ? ExitSuccess : ExitRefused;
}

} // namespace velloran::cli
