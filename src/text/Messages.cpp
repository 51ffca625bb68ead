#include "text/Messages.h"

#include "text/LanguageFile.h"

#include <string_view>

namespace velloran {

std::string_view englishLanguageFile(); // embedded English.lng

Messages::Messages() {
    Set_Default_Messages();
}

void Messages::Set_Default_Messages() {
    texts_.fill(" ");
    applyLanguageText(*this, decodeLanguageFile(englishLanguageFile()), Count);
}

const std::string& Messages::text(int number) const {
    static const std::string blank = " ";
    if (number < 0 || number >= Count)
        return blank;
    return texts_[static_cast<std::size_t>(number)];
}

void Messages::replace(int number, std::string text) {
    if (number >= 0 && number < Count)
        texts_[static_cast<std::size_t>(number)] = std::move(text);
}

std::string Messages::format(const MessageText& entry) const {
    return formatMessage(text(entry.message), entry.args);
}

std::string formatMessage(const std::string& pattern, std::span<const FailureArg> args) {
    std::string out;
    auto next = args.begin();
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const bool marker =
            pattern[i] == '%' && i + 1 < pattern.size() && (pattern[i + 1] == 'd' || pattern[i + 1] == 's');
        if (marker && next != args.end()) {
            const FailureArg& value = *next++;
            out += std::holds_alternative<std::string>(value) ? std::get<std::string>(value)
                                                              : std::to_string(std::get<std::int64_t>(value));
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

} // namespace velloran
