#pragma once

namespace velloran::msg {

// Entries of the device and rule lists and of the data-area map (2600-2699). The English texts stand
// in English.lng under the same numbers.
inline constexpr int CsvQuoteNotClosed = 2600; // file, line, column
inline constexpr int CsvTextAfterQuote = 2601; // file, line, column, separator
inline constexpr int CsvTooManyFields = 2602;  // file, line, fields, columns
inline constexpr int CsvNoHeader = 2603;       // file
// the data-area map
inline constexpr int MapOverlap = 2610;           // device, rule, first, last byte; the same of the other
inline constexpr int MapOverlapSameFrames = 2611; // device, rule, first, last; rule, first, last; port
inline constexpr int MapPastEnd = 2612;           // device, direction, rule, first, last byte, last of area
inline constexpr int MapSummary = 2613;           // last byte, last register, diagnostic byte and register
inline constexpr int MapColumnFirst = 2614;       // the column headings of the map, in order
inline constexpr int MapColumnLast = 2622;
inline constexpr int MapOverlapMark = 2623;

} // namespace velloran::msg
