#include "lorawan/ListImport.h"

#include "common/Utf.h"
#include "text/MessageCatalogue.h"

#include <set>

namespace velloran {

RowFailure rowFailure(const CsvTable& table, std::string_view source, int line,
                      std::optional<std::size_t> column, Failure why) {
    why.place.file = std::string(source);
    why.place.line = line;
    if (!column)
        return {{msg::ListRowAt, {std::string(source), line}}, std::move(why)};
    const std::int64_t columnNumber = static_cast<std::int64_t>(*column) + 1;
    why.place.column = columnNumber;
    return {{msg::ListRowColumnAt,
             {std::string(source), line, columnNumber, std::string(trimmed(fieldAt(table.header, column)))}},
            std::move(why)};
}

MessageText devicesImported(const ListImport& report) {
    return {msg::ListDevicesImported, {report.updated, report.added, report.devices}};
}

MessageText rulesImported(const ListImport& report) {
    return {msg::ListRulesImported, {report.updated, report.added}};
}

std::int64_t refusedRowCount(const std::vector<RowFailure>& failures) {
    std::set<std::int64_t> lines;
    for (const RowFailure& failure : failures)
        lines.insert(failure.line());
    return static_cast<std::int64_t>(lines.size());
}

std::optional<bool> yesNoCell(std::string_view cell, bool fallback) {
    const std::string text = upperAscii(trimmed(cell));
    if (text.empty())
        return fallback;
    if (text == "Y" || text == "N")
        return text == "Y";
    return std::nullopt;
}

std::string euiKey(std::string_view eui) {
    return upperAscii(trimmed(eui));
}

} // namespace velloran
