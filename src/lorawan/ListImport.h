#pragma once

#include "common/Failure.h"
#include "lorawan/Csv.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace velloran {

// A row of a list file that cannot be imported: where it is (file, line and, when the file has the
// column, its number and header name) and why, in the words of the editor's own checks. The place of
// `why` holds the file, line and column too.
struct RowFailure {
    MessageText where;
    Failure why;

    std::int64_t line() const { return why.place.line.value_or(0); }
};

// How many rows the failures name: a row failing several checks counts once.
std::int64_t refusedRowCount(const std::vector<RowFailure>& failures);

// What an import did. Nothing changes unless every row passes: with row failures the list is as it was.
struct ListImport {
    std::vector<RowFailure> rowFailures;
    int updated = 0;  // devices the file changed: their fields, or their rule lists
    int added = 0;    // devices appended; for rules, the rules the file holds
    int devices = 0;  // devices in the list afterwards
    int assigned = 0; // Device Addresses given to devices activated over the air
};

// The line an import ends with: the devices it changed and added, and how many the list holds.
MessageText devicesImported(const ListImport& report);
// Likewise for rules: the devices whose rules it replaced, and the rules it read.
MessageText rulesImported(const ListImport& report);

// The failure of a row at `column` of `table` (a header index), or of the whole row without one.
RowFailure rowFailure(const CsvTable& table, std::string_view source, int line,
                      std::optional<std::size_t> column, Failure why);

// Reads a Y or N cell (trimmed, either case); empty keeps `fallback`. Nullopt for any other text.
std::optional<bool> yesNoCell(std::string_view cell, bool fallback);

// The Device EUI as devices are matched: trimmed, upper case.
std::string euiKey(std::string_view eui);

} // namespace velloran
