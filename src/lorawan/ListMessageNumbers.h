#pragma once

namespace velloran::msg {

// Entries of the device and rule lists and of the data-area map (2600-2699). The English texts stand
// in English.lng under the same numbers.
inline constexpr int CsvQuoteNotClosed = 2600; // file, line, column
inline constexpr int CsvTextAfterQuote = 2601; // file, line, column, separator
inline constexpr int CsvTooManyFields = 2602;  // file, line, fields, columns
inline constexpr int CsvNoHeader = 2603;       // file

} // namespace velloran::msg
