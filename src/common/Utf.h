#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace velloran {

// The core keeps texts as UTF-8. These convert at the edges: language files, and the converter's
// images, which hold one byte per character.

std::u16string utf8ToUtf16(std::string_view utf8);
std::string utf16ToUtf8(std::u16string_view utf16);

// Windows-1252, the ANSI code page of the Western installations whose language files carry no
// byte-order mark.
std::string windows1252ToUtf8(std::string_view bytes);

// True when the bytes are well-formed UTF-8: no stray continuation byte, no overlong form, no
// surrogate and nothing above U+10FFFF.
bool isValidUtf8(std::string_view bytes);

// One byte per character: the low 8 bits of each UTF-16 code unit, as the converter stores texts.
std::string lowBytesOfUtf16(std::string_view utf8);

// Number of UTF-16 code units, which is what the installer sees as the length of a text.
std::size_t utf16Length(std::string_view utf8);

// Trims blanks and control characters (code points up to 32) from both ends.
std::string_view trimmed(std::string_view text);

std::string upperAscii(std::string_view text);

// Compares ignoring the case of the letters A to Z.
bool equalIgnoringCase(std::string_view a, std::string_view b);

// Paths from and to the UTF-8 texts the core keeps, whatever the platform's narrow encoding.
std::filesystem::path pathFromUtf8(std::string_view utf8);
std::string pathToUtf8(const std::filesystem::path& path);

} // namespace velloran
