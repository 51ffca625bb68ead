#pragma once

#include <string_view>

namespace velloran {

// A version text such as "VER. 1.003" or "1.002" as an integer (1003, 1002): the part after the first
// blank, trimmed, read as one digit, a point that is skipped, and three digits. -1 when it is shorter
// than five characters or those four characters are not all decimal digits.
int Conv_Version(std::string_view Ver_str);

// Whether the maker's server reports a newer version than `ownVersion`. `httpStatus` is the answer's
// status, 0 when none came; only a 2xx answer counts. An empty answer, "VER. 0.000" (in any letter
// case) or an answer whose version cannot be read is no newer version.
bool Check_Version(int httpStatus, std::string_view body, std::string_view ownVersion);

} // namespace velloran
