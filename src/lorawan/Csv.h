#pragma once

#include "common/Result.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velloran {

// One record of a CSV file: the line it starts on (from 1), for messages, and where its fields stand
// in the storage of its table, one after the other, each ended by a zero byte. A quoted field may hold
// line breaks, so a record can span several lines. A record reads its table's storage: it is valid
// while a copy of its table lives.
struct CsvRecord {
    int line = 0;
    std::size_t begin = 0;
    std::size_t end = 0;
    const std::string* storage = nullptr;

    std::vector<std::string_view> fields() const;
    std::size_t fieldCount() const;
};

// A CSV file as read: the header line's names, then the records. Records whose fields are all empty
// (blank lines, or the rows of separators a spreadsheet leaves) are dropped.
struct CsvTable {
    char separator = ';';
    CsvRecord header;
    std::vector<CsvRecord> records;
    std::shared_ptr<const std::string> storage; // the fields of every record

    // Index of the first header column named one of `names` (trimmed, ignoring case).
    std::optional<std::size_t> column(std::initializer_list<std::string_view> names) const;
};

// The field at `index` of a record, empty when the record is shorter than the header.
std::string_view fieldAt(const CsvRecord& record, std::optional<std::size_t> index);

// Reads RFC 4180 CSV: the separator is ';' or ',', whichever the header line holds more of (';' when
// neither); fields may be quoted, with "" for a quote inside; lines end with CR LF or LF. The text may
// start with a UTF-8 byte-order mark; without one, text that is not UTF-8 is taken as Windows-1252,
// which spreadsheets write on Western installations. Failures name `source`, the line and the column
// (the field's position from 1): an unclosed quote, text after a closing quote, a zero byte, a record
// with more fields than the header, more rows than any list of a project has, a file without a header
// line. The table takes about the text's size again, and no more than a small multiple of it. A field that
// begins with ' and then, after any more of them, with = + - @ tab or CR loses that first ': csvLine's guard
// against formulas.
Result<CsvTable> readCsv(std::string_view text, std::string_view source);

// One line of ';'-separated fields ending in CR LF; fields holding the separator, a quote, a line
// break or blanks at either end are quoted. A field a spreadsheet would run as a formula (it begins,
// after any ', with = + - @ tab or CR) is written with a leading ', which readCsv removes again.
std::string csvLine(const std::vector<std::string_view>& fields);

} // namespace velloran
