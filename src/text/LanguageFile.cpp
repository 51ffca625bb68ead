#include "text/LanguageFile.h"

#include "common/Defaults.h"
#include "common/FileReading.h"
#include "common/Utf.h"
#include "text/Messages.h"

#include <charconv>
#include <optional>

namespace velloran {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kPilcrow = "\xC2\xB6"; // U+00B6, the text marker
constexpr std::string_view kComment = "/#/";

std::u16string utf16Units(std::string_view bytes, bool bigEndian) {
    std::u16string units;
    units.reserve(bytes.size() / 2);
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        units += static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
    }
    return units;
}

std::optional<int> entryNumber(std::string_view digits) {
    digits = trimmed(digits);
    int number = 0;
    const auto* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, number);
    if (digits.empty() || error != std::errc{} || stop != end)
        return std::nullopt;
    return number;
}

std::string_view cutAt(std::string_view text, std::string_view marker) {
    const auto at = text.find(marker);
    return at == std::string_view::npos ? text : text.substr(0, at);
}

} // namespace

std::string decodeLanguageFile(std::string_view bytes) {
    if (bytes.starts_with(kUtf8Bom))
        return std::string(bytes.substr(kUtf8Bom.size()));
    if (bytes.starts_with("\xFF\xFE"))
        return utf16ToUtf8(utf16Units(bytes.substr(2), false));
    if (bytes.starts_with("\xFE\xFF"))
        return utf16ToUtf8(utf16Units(bytes.substr(2), true));
    // today's editors save UTF-8 without a mark; a Windows-1252 text with accented letters is almost
    // never valid UTF-8, so such a file keeps its old reading
    if (isValidUtf8(bytes))
        return std::string(bytes);
    return windows1252ToUtf8(bytes);
}

void applyLanguageLine(Messages& messages, std::string_view line, int limit) {
    line = trimmed(line);
    if (!line.starts_with("STR"))
        return;
    const auto equals = line.find('=');
    // the number runs from the fourth character to the one before the separator that precedes "="
    if (equals == std::string_view::npos || equals < 4)
        return;
    const auto number = entryNumber(line.substr(3, equals - 4));
    if (!number || *number < 0 || *number >= limit)
        return;
    std::string_view text = trimmed(line.substr(equals + 1));
    if (text.empty())
        return;
    text = trimmed(cutAt(text, kComment));
    if (text.starts_with(kPilcrow))
        text.remove_prefix(kPilcrow.size());
    text = cutAt(text, kPilcrow);
    messages.replace(*number, std::string(text));
}

void applyLanguageText(Messages& messages, std::string_view text, int limit) {
    std::size_t start = 0;
    while (start <= text.size()) {
        const auto end = text.find_first_of("\r\n", start);
        const auto line =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        applyLanguageLine(messages, line, limit);
        if (end == std::string_view::npos)
            break;
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
}

Result<void> Read_Lang_File(Messages& messages, const std::filesystem::path& file) {
    const auto bytes = readWholeFile(file);
    if (!bytes)
        return bytes.error();
    applyLanguageText(messages, decodeLanguageFile(bytes.value()), Messages::Lang_File_Entries);
    return {};
}

void Load_Language(Messages& messages, const std::filesystem::path& languageDir,
                   std::string& currentLanguage) {
    messages.Set_Default_Messages();
    std::error_code error;
    const auto file = languageDir / (currentLanguage + ".lng");
    if (std::filesystem::is_regular_file(file, error)) {
        Read_Lang_File(messages, file);
        return;
    }
    currentLanguage = BuiltInLanguage;
    const auto english = languageDir / (std::string(BuiltInLanguage) + ".lng");
    if (std::filesystem::is_regular_file(english, error))
        Read_Lang_File(messages, english);
}

std::string languageFileText(const Messages& messages) {
    std::string out(kUtf8Bom);
    for (int number = 0; number < Messages::Count; ++number) {
        const std::string& text = messages[number];
        if (text == " ")
            continue;
        out += "STR" + std::to_string(number) + " = ";
        out += kPilcrow;
        out += text;
        out += kPilcrow;
        out += "\r\n";
    }
    return out;
}

} // namespace velloran
