#include "cli/Commands.h"
#include "common/Utf.h"
#include "compiler/DataAreaMap.h"
#include "compiler/RegisterList.h"
#include "text/MessageCatalogue.h"
#include "text/Messages.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace velloran::cli {
namespace {

using Json = nlohmann::ordered_json;

struct MapRequest {
    enum Form { Table, Csv, JsonForm };
    std::filesystem::path projectDir;
    Form form = Table;
    bool strict = false;
};

bool setForm(MapRequest& request, MapRequest::Form form) {
    if (request.form != MapRequest::Table)
        return false;
    request.form = form;
    return true;
}

std::optional<MapRequest> parseMapArguments(const Arguments& args) {
    MapRequest request;
    bool haveDir = false;
    for (const std::string& arg : args) {
        if (arg == "--csv" || arg == "--json") {
            if (!setForm(request, arg == "--csv" ? MapRequest::Csv : MapRequest::JsonForm))
                return std::nullopt;
        } else if (arg == "--strict")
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

Json orNull(const char* text) {
    return *text ? Json(text) : Json(nullptr);
}

// Where the PLC finds a row: the table, the function codes and both forms of the first register's address.
Json registersJson(const compiler::RegisterRow& row) {
    return {{"table", compiler::tableName(row.table)},
            {"functions", row.functions},
            {"address", row.address},
            {"reference", row.reference}};
}

Json ruleJson(const compiler::RegisterRow& row) {
    const compiler::MapEntry& entry = *row.entry;
    Json rule = {{"device", entry.deviceRow},    {"deviceName", entry.deviceName},
                 {"deviceEui", entry.deviceEui}, {"direction", entry.direction()},
                 {"rule", entry.ruleRow},        {"mnemonic", entry.mnemonic}};
    rule.update(registersJson(row));
    rule.update(Json{{"registers", row.registers},
                     {"startHalf", orNull(compiler::halfName(row.startHalf))},
                     {"endHalf", orNull(compiler::halfName(row.endHalf))},
                     {"firstByte", entry.firstByte},
                     {"lastByte", entry.byteCount > 0 ? Json(entry.lastByte()) : Json(nullptr)},
                     {"bytes", entry.byteCount},
                     {"overlap", entry.overlaps}});
    return rule;
}

void printJson(const compiler::DataAreaMap& map, std::ostream& out) {
    Json rules = Json::array();
    Json diagnostic = nullptr;
    for (const compiler::RegisterRow& row : compiler::registerRows(map)) {
        if (row.entry) {
            rules.push_back(ruleJson(row));
            continue;
        }
        diagnostic = registersJson(row);
        diagnostic.update(
            Json{{"startHalf", orNull(compiler::halfName(row.startHalf))}, {"firstByte", row.firstByte}});
    }
    const Json document = {{"byteOrder", "high-first"},
                           {"byteOrderNote", compiler::byteOrderNote()},
                           {"diagnostic", diagnostic},
                           {"rules", rules}};
    out << document.dump(2, ' ', false, Json::error_handler_t::replace) << '\n';
}

} // namespace

int runMap(const Arguments& args, std::ostream& out, std::ostream& err) {
    const auto request = parseMapArguments(args);
    if (!request) {
        err << "Usage: velloran-cli map PROJECT_DIR [--csv | --json] [--strict]\n";
        return ExitUsageOrUnreadable;
    }
    std::error_code error;
    if (!std::filesystem::is_directory(request->projectDir, error)) {
        return reportFailure(err,
                             Failure::unreadable(msg::ProjectFolderMissing, {request->projectDir.string()}));
    }
    const auto map = compiler::Data_Area_Map(request->projectDir);
    if (!map)
        return reportFailure(err, map.error());
    if (request->form == MapRequest::Csv)
        out << compiler::registerList(map.value());
    else if (request->form == MapRequest::JsonForm)
        printJson(map.value(), out);
    else
        printTable(map.value(), out);
    for (const Failure& warning : map.value().warnings)
        printFailure(err, warning);
    return request->strict && !map.value().warnings.empty() ? ExitRefused : ExitSuccess;
}

} // namespace velloran::cli
