#include "app/SoftwareVersion.h"

#include "common/Utf.h"

#include <algorithm>
#include <string>

namespace velloran {

int Conv_Version(std::string_view Ver_str) {
    const auto blank = Ver_str.find(' ');
    // counted in characters, not bytes, so a stray accented letter cannot shift the digits
    const std::u16string version =
        utf8ToUtf16(trimmed(blank == std::string_view::npos ? Ver_str : Ver_str.substr(blank + 1)));
    if (version.size() < 5)
        return -1;
    const std::u16string digits{version[0], version[2], version[3], version[4]};
    if (!std::all_of(digits.begin(), digits.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; }))
        return -1;
    int value = 0;
    for (char16_t digit : digits)
        value = value * 10 + (digit - u'0');
    return value;
}

bool Check_Version(int httpStatus, std::string_view body, std::string_view ownVersion) {
    const bool answered = httpStatus >= 200 && httpStatus < 300;
    const std::string_view answer = answered ? trimmed(body) : std::string_view{};
    if (answer.empty() || upperAscii(answer) == "VER. 0.000")
        return false;
    const int local = Conv_Version(ownVersion);
    const int remote = Conv_Version(answer);
    return local != -1 && remote != -1 && remote > local;
}

} // namespace velloran
