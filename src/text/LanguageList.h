#pragma once

#include "common/Result.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace velloran {

// The installed languages: the file names (with ".lng") of the language folder's writable regular
// files ending in ".lng", sorted ignoring letter case. Read-only files, folders and links are not
// listed; a folder that cannot be read lists nothing.
std::vector<std::string> listLanguageFiles(const std::filesystem::path& languageDir);

// The options dialog shows the languages six to a page.
inline constexpr int LanguagesPerPage = 6;

// Pages needed for `languages` entries; one page even when there is none, so the page label never
// reads "1 / 0".
int languagePageCount(int languages);

// The language numbers (from 0) that page `page` (from 1) shows: `first` and how many.
struct LanguagePage {
    int first = 0;
    int count = 0;
};
LanguagePage languagePage(int languages, int page);

// The name a language file stands for: its file name without ".lng".
std::string languageName(const std::string& fileName);

// The language's flag: "<name>.bmp" beside the language files, else "DefaultFlag.bmp", else none.
std::optional<std::filesystem::path> flagPicture(const std::filesystem::path& languageDir,
                                                 const std::string& name);

// Copies each regular file of `from` that `to` does not hold yet; a file already in `to` is never
// replaced, so a translator's edits stay. Goes on past a file it cannot copy and returns the first
// such failure.
Result<void> copyMissingLanguageFiles(const std::filesystem::path& from, const std::filesystem::path& to);

} // namespace velloran
