#include "text/MessageCatalogue.h"

#include "support/CaseName.h"
#include "text/LanguageFile.h"
#include "text/Messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace velloran {
namespace {

bool catalogued(int number) {
    return std::ranges::any_of(msg::Catalogue, [number](const msg::CatalogueEntry& entry) {
        return entry.first <= number && number <= entry.last;
    });
}

// The built-in table holds English.lng; an entry without a line there holds the single blank.
TEST(MessageCatalogue, NamesEveryEntryOfTheEnglishFile) {
    const Messages english;
    for (int n = 0; n < Messages::Count; ++n) {
        if (english[n] != " ") {
            EXPECT_TRUE(catalogued(n)) << "entry " << n << " has no name: " << english[n];
        }
    }
}

TEST(MessageCatalogue, EveryEntryHasAnEnglishText) {
    const Messages english;
    for (const auto& entry : msg::Catalogue)
        for (int n = entry.first; n <= entry.last; ++n)
            EXPECT_NE(english[n], " ") << entry.name << " (" << n << ")";
}

struct LanguageCase {
    const char* name;
};

class CatalogueLanguage : public ::testing::TestWithParam<LanguageCase> {};

// Entries from the language-file limit on stay English in every language.
TEST_P(CatalogueLanguage, TranslatesEveryEntryALanguageFileMayReplace) {
    const std::string untouched = "\x01"; // not a text of any language
    Messages translated;
    for (int n = 0; n < Messages::Count; ++n)
        translated.replace(n, untouched);
    ASSERT_TRUE(Read_Lang_File(translated, std::filesystem::path(VELLORAN_LANGUAGES) /
                                               (std::string(GetParam().name) + ".lng")));
    for (const auto& entry : msg::Catalogue)
        for (int n = entry.first; n <= std::min(entry.last, Messages::Lang_File_Entries - 1); ++n)
            EXPECT_NE(translated[n], untouched) << entry.name << " (" << n << ")";
}

INSTANTIATE_TEST_SUITE_P(Languages, CatalogueLanguage,
                         ::testing::Values(LanguageCase{"Deutsch"}, LanguageCase{"Italiano"}),
                         test::CaseName{});

} // namespace
} // namespace velloran
