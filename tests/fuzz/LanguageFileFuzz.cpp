// Language files: whatever table a file makes, written as a language file, reads back to the same table.

#include "FuzzFiles.h"
#include "text/LanguageFile.h"
#include "text/Messages.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velloran;
    static Messages messages;
    static Messages readBack;
    messages.Set_Default_Messages();
    applyLanguageText(messages, decodeLanguageFile(fuzz::asText(data, size)), Messages::Count);
    // the written file leaves out the entries holding the single blank, so the reading starts from it
    for (int number = 0; number < Messages::Count; ++number)
        readBack.replace(number, " ");
    applyLanguageText(readBack, decodeLanguageFile(languageFileText(messages)), Messages::Count);
    for (int number = 0; number < Messages::Count; ++number)
        fuzz::require(readBack[number] == messages[number],
                      "a written language file reads back to its table");
    return 0;
}
