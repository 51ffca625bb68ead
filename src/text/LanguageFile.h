#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace velloran {

class Messages;

// Language files: lines "STR<number> = <text>" that replace message-table entries by number.
// Their encoding comes from a byte-order mark (UTF-8, UTF-16 LE, UTF-16 BE); without one, bytes that
// are valid UTF-8 are read as UTF-8 and any others as Windows-1252. The result is UTF-8 without a mark.
std::string decodeLanguageFile(std::string_view bytes);

// Applies one line; entries at or above `limit` are left alone.
void applyLanguageLine(Messages& messages, std::string_view line, int limit);

// Applies every line of decoded text (CR LF, LF or CR line ends); later lines win.
void applyLanguageText(Messages& messages, std::string_view text, int limit);

// Applies a language file over the table, up to Messages::Lang_File_Entries. Returns false, leaving
// the table as it was, when the file cannot be read.
bool Read_Lang_File(Messages& messages, const std::filesystem::path& file);

// English texts, then the file `<languageDir>/<currentLanguage>.lng`. When that file is missing the
// language becomes "English", and an English.lng, if present, is applied over the built-in texts.
void Load_Language(Messages& messages, const std::filesystem::path& languageDir,
                   std::string& currentLanguage);

// The table as a language file, UTF-8 with a byte-order mark: one line "STR<N> = ¶<text>¶" for each
// entry that is not the single blank, in number order. Read back, it reproduces the table.
std::string languageFileText(const Messages& messages);

} // namespace velloran
