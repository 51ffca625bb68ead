#include "support/CaseName.h"
#include "text/LanguageFile.h"
#include "text/Messages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace velloran {
namespace {

// Not a text of any language: marks the entries a file leaves alone.
const std::string kUntouched = "\x01";

struct ShippedCase {
    const char* name;
};

class ShippedLanguage : public ::testing::TestWithParam<ShippedCase> {
protected:
    void SetUp() override {
        for (int n = 0; n < Messages::Count; ++n)
            translated.replace(n, kUntouched);
        ASSERT_TRUE(Read_Lang_File(translated, std::filesystem::path(VELLORAN_LANGUAGES) /
                                                   (std::string(GetParam().name) + ".lng")));
    }

    static bool growingBlock(int n) { return n >= 2000 && n < 2800; }
    // The "%d" and "%s" markers in order.
    static std::vector<std::string> markers(const std::string& text) {
        std::vector<std::string> found;
        for (auto at = text.find('%'); at != std::string::npos && at + 1 < text.size();
             at = text.find('%', at + 1))
            if (text[at + 1] == 'd' || text[at + 1] == 's')
                found.push_back(text.substr(at, 2));
        return found;
    }

    const Messages english;
    Messages translated;
};

// The program's own blocks (2000-2799) grow as features land; their translations follow them.
TEST_P(ShippedLanguage, TranslatesEveryEnglishTextALanguageFileMayReplace) {
    for (int n = 0; n < Messages::Lang_File_Entries; ++n) {
        if (english[n] != " " && !growingBlock(n)) {
            EXPECT_NE(translated[n], kUntouched) << "entry " << n << ": " << english[n];
        }
    }
}

TEST_P(ShippedLanguage, KeepsMarkersAndOuterBlanksOfTheEnglishText) {
    for (int n = 0; n < Messages::Lang_File_Entries; ++n) {
        const std::string& text = translated[n];
        if (text == kUntouched)
            continue;
        if (english[n] == " ") {
            ADD_FAILURE() << "entry " << n << " has no English text: " << text;
            continue;
        }
        EXPECT_EQ(markers(text), markers(english[n])) << "entry " << n << ": " << text;
        if (english[n].starts_with(' ')) {
            EXPECT_TRUE(text.starts_with(' ')) << "entry " << n << ": \"" << text << '"';
        }
        if (english[n].ends_with(' ')) {
            EXPECT_TRUE(text.ends_with(' ')) << "entry " << n << ": \"" << text << '"';
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, ShippedLanguage,
                         ::testing::Values(ShippedCase{"Deutsch"}, ShippedCase{"Italiano"}),
                         test::CaseName{});

} // namespace
} // namespace velloran
