#include "lorawan/ListImport.h"

#include "common/Utf.h"
#include "text/MessageCatalogue.h"

#include <set>

namespace velloran {

RowFailure rowFailure(const CsvTable& table, std::string_view source, int line,
                      std::optional<std::size_t> column, Failure why) {
    if (!column)
        return {Failure{msg::ListRowAt, {std::string(source), line}}, std::move(why), line};
    return {Failure{msg::ListRowColumnAt,
                    {std::string(source), line, static_cast<std::int64_t>(*column) + 1,
                     std::string(trimmed(fieldAt(table.header, column)))}},
            std::move(why), line};
}

std::int64_t refusedRowCount(const std::vector<RowFailure>& failures) {
    std::set<int> lines;
    for (const RowFailure& failure : failures)
        lines.insert(failure.line);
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
