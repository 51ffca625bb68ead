#include "lorawan/ListImport.h"

#include "common/Utf.h"
#include "lorawan/ListMessageNumbers.h"

namespace velloran {

RowFailure rowFailure(const CsvTable& table, std::string_view source, int line,
                      std::optional<std::size_t> column, Failure why) {
    if (!column)
        return {Failure{msg::ListRowAt, {std::string(source), line}}, std::move(why)};
    return {Failure{msg::ListRowColumnAt,
                    {std::string(source), line, static_cast<std::int64_t>(*column) + 1,
                     std::string(trimmed(fieldAt(table.header, column)))}},
            std::move(why)};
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
