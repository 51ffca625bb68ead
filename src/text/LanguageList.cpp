#include "text/LanguageList.h"

#include "common/FileReading.h"
#include "common/SingleFileSave.h"
#include "common/Utf.h"

#include <algorithm>
#include <string_view>

namespace velloran {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kExtension = ".lng";

// Loading appends ".lng" to the name, so only that spelling is listed: a "x.LNG" could not be loaded
// on a file system that tells letter cases apart.
bool isWritableLanguageFile(const fs::directory_entry& entry) {
    std::error_code error;
    const auto status = entry.symlink_status(error);
    return !error && fs::is_regular_file(status) &&
           (status.permissions() & fs::perms::owner_write) != fs::perms::none &&
           pathToUtf8(entry.path().filename()).ends_with(kExtension);
}

std::string lowerAscii(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return out;
}

} // namespace

std::vector<std::string> listLanguageFiles(const fs::path& languageDir) {
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(languageDir, error), end; !error && it != end; it.increment(error))
        if (isWritableLanguageFile(*it))
            names.push_back(pathToUtf8(it->path().filename()));
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const auto la = lowerAscii(a), lb = lowerAscii(b);
        return la != lb ? la < lb : a < b;
    });
    return names;
}

int languagePageCount(int languages) {
    return std::max(1, (languages + LanguagesPerPage - 1) / LanguagesPerPage);
}

LanguagePage languagePage(int languages, int page) {
    const int first = (page - 1) * LanguagesPerPage;
    return {first, std::clamp(languages - first, 0, LanguagesPerPage)};
}

std::string languageName(const std::string& fileName) {
    return fileName.ends_with(kExtension) ? fileName.substr(0, fileName.size() - kExtension.size())
                                          : fileName;
}

std::optional<fs::path> flagPicture(const fs::path& languageDir, const std::string& name) {
    std::error_code error;
    for (const auto& file : {pathFromUtf8(name + ".bmp"), fs::path("DefaultFlag.bmp")})
        if (fs::is_regular_file(languageDir / file, error))
            return languageDir / file;
    return std::nullopt;
}

Result<void> copyMissingLanguageFiles(const fs::path& from, const fs::path& to) {
    Result<void> outcome;
    std::error_code error;
    for (fs::directory_iterator it(from, error), end; !error && it != end; it.increment(error)) {
        std::error_code ignored;
        const auto target = to / it->path().filename();
        if (!it->is_regular_file(ignored) || fs::exists(fs::symlink_status(target, ignored)))
            continue;
        auto copied = readWholeFile(it->path());
        Result<void> written =
            copied ? writeFileAtomically(target, copied.value()) : Result<void>(copied.error());
        if (!written && outcome)
            outcome = written;
    }
    return outcome;
}

} // namespace velloran
