#include "cli/Commands.h"
#include "common/Utf.h"
#include "compiler/DataAreaMap.h"
#include "text/MessageCatalogue.h"
#include "text/Messages.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace velloran::cli {
namespace {

struct MapRequest {
    std::filesystem::path projectDir;
    bool csv = false;
    bool strict = false;
};

std::optional<MapRequest> parseMapArguments(const Arguments& args) {
    MapRequest request;
    bool haveDir = false;
    for (const std::string& arg : args) {
        if (arg == "--csv")
            request.csv = true;
        else if (arg == "--strict")
            request.strict = true;
        else if (!arg.starts_with("--") && !haveDir) {
            request.projectDir = pathFromUtf8(arg);
            haveDir = true;
        } else
            return std::nullopt;
    }
    return haveDir ? std::optional(request) : std::nullopt;
}

using Cells = std::vector<std::string>;

// Columns padded to their widest cell, two blanks apart; the last column is not padded.
void printAligned(const std::vector<Cells>& rows, std::ostream& out) {
    std::vector<std::vector<std::size_t>> lengths;
    std::vector<std::size_t> widths;
    for (const Cells& row : rows) {
        lengths.emplace_back();
        widths.resize(std::max(widths.size(), row.size()));
        for (std::size_t i = 0; i < row.size(); ++i) {
            lengths.back().push_back(utf16Length(row[i]));
            widths[i] = std::max(widths[i], lengths.back()[i]);
        }
    }
    std::string line;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        line.clear();
        for (std::size_t i = 0; i < rows[r].size(); ++i) {
            line += rows[r][i];
            if (i + 1 < rows[r].size())
                line.append(widths[i] - lengths[r][i] + 2, ' ');
        }
        line.erase(line.find_last_not_of(' ') + 1);
        out << line << '\n';
    }
}

void printTable(const compiler::DataAreaMap& map, std::ostream& out) {
    const Messages messages;
    out << messages.format(compiler::mapSummary(map)) << '\n';
    std::vector<Cells> rows{Cells{}};
    for (int entry = msg::MapColumnFirst; entry <= msg::MapColumnLast; ++entry)
        rows.front().push_back(messages[entry]);
    for (const compiler::MapEntry& entry : map.entries)
        rows.push_back(compiler::tableCells(entry, messages[msg::MapOverlapMark]));
    printAligned(rows, out);
}

} // namespace

int runMap(const Arguments& args, std::ostream& out, std::ostream& err) {
    const auto request = parseMapArguments(args);
    if (!request) {
        err << "Usage: velloran-cli map PROJECT_DIR [--csv] [--strict]\n";
        return ExitUsageOrUnreadable;
    }
    std::error_code error;
    if (!std::filesystem::is_directory(request->projectDir, error)) {
        err << "velloran-cli: no project folder \"" << request->projectDir.string() << "\"\n";
        return ExitUsageOrUnreadable;
    }
    const auto map = compiler::Data_Area_Map(request->projectDir);
    if (!map)
        return reportFailure(err, map.error());
    if (request->csv)
        out << compiler::registerList(map.value());
    else
        printTable(map.value(), out);
    for (const Failure& warning : map.value().warnings)
        printFailure(err, warning);
    return request->strict && !map.value().warnings.empty() ? ExitRefused : ExitSuccess;
}

} // namespace velloran::cli
