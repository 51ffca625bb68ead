#include "compiler/DataAreaMap.h"

#include "common/Defaults.h"
#include "common/XmlFile.h"
#include "compiler/Bank2Layout.h"
#include "compiler/BankCompiler.h"
#include "lorawan/GatewayDocument.h"
#include "text/MessageCatalogue.h"

#include <algorithm>
#include <array>
#include <map>
#include <tuple>

namespace velloran::compiler {
namespace {

constexpr int NoRule = -1;

std::string euiText(const std::array<std::uint8_t, 8>& leastSignificantFirst) {
    std::string text;
    for (auto byte = leastSignificantFirst.rbegin(); byte != leastSignificantFirst.rend(); ++byte) {
        text += "0123456789ABCDEF"[*byte >> 4];
        text += "0123456789ABCDEF"[*byte & 0xF];
    }
    return text;
}

MapEntry entryOf(const TLoRaWAN_Rule& rule, const RuleOrigin& ruleOrigin, const TLoRaWAN_Infos& infos,
                 const GatewayRulesOrigins& origins) {
    const DeviceOrigin& device = origins.devices[rule.num_device];
    return MapEntry{device.deviceRow,
                    device.deviceName,
                    euiText(infos.Devices_List[rule.num_device].DevEUI),
                    (rule.options & RuleDownlink) != 0,
                    ruleOrigin.ruleRow,
                    ruleOrigin.mnemonic,
                    rule.byte_offset_memory,
                    rule.num_bytes};
}

// Uplink rules of one device on the same port with the same test take the same frames.
using FrameKey = std::tuple<std::uint16_t, std::uint16_t, std::uint16_t, std::uint16_t, std::string>;

FrameKey frameOf(const TLoRaWAN_Rule& rule) {
    return {rule.num_device, rule.port, rule.start_test, rule.len_test, rule.data_test};
}

// Finds, for each uplink rule taken in `order`, the first rule before it in that order that writes some
// of its bytes inside the data area and conflicts with it: one of another device, or one taking the
// same frames. The result holds positions in `order`, NoRule where there is none. Per byte it keeps the
// first writer and the first writer of another device than that one, so each rule costs its bytes.
class ConflictFinder {
public:
    ConflictFinder(const std::vector<TLoRaWAN_Rule>& rules) : rules_(rules) {
        firstWriter_.fill(NoRule);
        otherDeviceWriter_.fill(NoRule);
    }

    std::vector<int> firstEarlierConflicts(const std::vector<int>& order) {
        std::vector<int> conflicts(order.size(), NoRule);
        for (std::size_t position = 0; position < order.size(); ++position)
            conflicts[position] = visit(order, static_cast<int>(position));
        return conflicts;
    }

private:
    int visit(const std::vector<int>& order, int position) {
        const TLoRaWAN_Rule& rule =
            rules_[static_cast<std::size_t>(order[static_cast<std::size_t>(position)])];
        int conflict = NoRule;
        for (int byte = rule.byte_offset_memory; byte < endInArea(rule); ++byte)
            conflict = earlier(conflict, otherDeviceConflict(order, byte, rule.num_device, position));
        std::vector<int>& sameFrames = byFrame_[frameOf(rule)];
        for (const int other : sameFrames) {
            if (overlap(rule, rules_[static_cast<std::size_t>(order[static_cast<std::size_t>(other)])])) {
                conflict = earlier(conflict, other);
                break;
            }
        }
        sameFrames.push_back(position);
        return conflict;
    }

    int otherDeviceConflict(const std::vector<int>& order, int byte, std::uint16_t device, int position) {
        int& first = firstWriter_[static_cast<std::size_t>(byte)];
        int& other = otherDeviceWriter_[static_cast<std::size_t>(byte)];
        if (first == NoRule) {
            first = position;
            return NoRule;
        }
        if (deviceAt(order, first) != device) {
            if (other == NoRule)
                other = position;
            return first;
        }
        return other;
    }

    std::uint16_t deviceAt(const std::vector<int>& order, int position) const {
        return rules_[static_cast<std::size_t>(order[static_cast<std::size_t>(position)])].num_device;
    }

    static int endInArea(const TLoRaWAN_Rule& rule) {
        return std::min(rule.byte_offset_memory + rule.num_bytes, DataAreaSize);
    }
    static bool overlap(const TLoRaWAN_Rule& a, const TLoRaWAN_Rule& b) {
        return a.byte_offset_memory < endInArea(b) && b.byte_offset_memory < endInArea(a);
    }
    static int earlier(int a, int b) { return a == NoRule ? b : (b == NoRule ? a : std::min(a, b)); }

    const std::vector<TLoRaWAN_Rule>& rules_;
    std::array<int, DataAreaSize> firstWriter_;
    std::array<int, DataAreaSize> otherDeviceWriter_;
    std::map<FrameKey, std::vector<int>> byFrame_;
};

Failure overlapWarning(const MapEntry& earlier, const MapEntry& later, const TLoRaWAN_Rule& laterRule) {
    if (earlier.deviceRow != later.deviceRow)
        return Failure::warning(msg::MapOverlap,
                                {earlier.deviceRow, earlier.ruleRow, earlier.firstByte, earlier.lastByte(),
                                 later.deviceRow, later.ruleRow, later.firstByte, later.lastByte()});
    return Failure::warning(msg::MapOverlapSameFrames,
                            {later.deviceRow, earlier.ruleRow, earlier.firstByte, earlier.lastByte(),
                             later.ruleRow, later.firstByte, later.lastByte(), laterRule.port});
}

// For each rule (by index into the rule list): the first earlier uplink rule it conflicts with, and
// whether it conflicts with any, earlier or later.
struct Conflicts {
    std::vector<int> earlier;
    std::vector<bool> any;
};

Conflicts conflictsOf(const std::vector<TLoRaWAN_Rule>& rules) {
    std::vector<int> uplinks;
    for (std::size_t i = 0; i < rules.size(); ++i)
        if ((rules[i].options & RuleDownlink) == 0)
            uplinks.push_back(static_cast<int>(i));
    const auto before = ConflictFinder(rules).firstEarlierConflicts(uplinks);
    const auto after =
        ConflictFinder(rules).firstEarlierConflicts(std::vector<int>(uplinks.rbegin(), uplinks.rend()));
    Conflicts conflicts{std::vector<int>(rules.size(), NoRule), std::vector<bool>(rules.size(), false)};
    for (std::size_t position = 0; position < uplinks.size(); ++position) {
        const auto rule = static_cast<std::size_t>(uplinks[position]);
        if (before[position] != NoRule)
            conflicts.earlier[rule] = uplinks[static_cast<std::size_t>(before[position])];
        conflicts.any[rule] = before[position] != NoRule || after[uplinks.size() - 1 - position] != NoRule;
    }
    return conflicts;
}

void addWarnings(const std::vector<TLoRaWAN_Rule>& rules, DataAreaMap& map) {
    const Conflicts conflicts = conflictsOf(rules);
    for (std::size_t i = 0; i < map.entries.size(); ++i) {
        MapEntry& entry = map.entries[i];
        entry.overlaps = conflicts.any[i];
        if (const int earlier = conflicts.earlier[i]; earlier != NoRule)
            map.warnings.push_back(
                overlapWarning(map.entries[static_cast<std::size_t>(earlier)], entry, rules[i]));
    }
}

// Stable, and sorting positions moves each entry's texts only once.
void sortByFirstByte(std::vector<MapEntry>& entries) {
    std::vector<std::size_t> order(entries.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return entries[a].firstByte < entries[b].firstByte;
    });
    std::vector<MapEntry> sorted;
    sorted.reserve(entries.size());
    for (const std::size_t i : order)
        sorted.push_back(std::move(entries[i]));
    entries = std::move(sorted);
}

std::string rangeText(int first, int last) {
    return first == last ? std::to_string(first) : std::to_string(first) + "-" + std::to_string(last);
}

} // namespace

std::vector<std::string> tableCells(const MapEntry& entry, const std::string& overlapMark) {
    const bool empty = entry.byteCount <= 0;
    return {empty ? "-" : rangeText(entry.firstByte, entry.lastByte()),
            empty ? "-" : rangeText(entry.firstRegister(), entry.lastRegister()),
            entry.direction(),
            std::to_string(entry.deviceRow),
            entry.deviceName,
            entry.deviceEui,
            std::to_string(entry.ruleRow),
            entry.mnemonic,
            entry.overlaps ? overlapMark : ""};
}

MessageText mapSummary(const DataAreaMap& map) {
    return {msg::MapSummary,
            {DataAreaSize - 1, DataAreaSize / 2 - 1, map.diagnosticStart, map.diagnosticStart / 2}};
}

DataAreaMap dataAreaMap(const TLoRaWAN_Infos& infos, const GatewayRulesOrigins& origins) {
    DataAreaMap map;
    map.diagnosticStart = static_cast<int>(infos.position_diagnostic);
    map.entries.reserve(infos.Rules_List.size());
    for (std::size_t i = 0; i < infos.Rules_List.size(); ++i)
        map.entries.push_back(entryOf(infos.Rules_List[i], origins.rules[i], infos, origins));
    addWarnings(infos.Rules_List, map);
    sortByFirstByte(map.entries);
    return map;
}

namespace {

Result<DataAreaMap> mapOf(const std::filesystem::path& projectDir,
                          const pugi::xml_document* gatewayDocument) {
    BankCompiler compiler(projectDir);
    GatewayRulesOrigins origins;
    if (auto read = compiler.readDocuments(origins, gatewayDocument); !read)
        return read.error();
    DataAreaMap map = dataAreaMap(compiler.infos(), origins);
    map.readsInputRegisters = compiler.parameters().MODBUS_SLAVE_READ_INPUT_REGISTER;
    return map;
}

} // namespace

Result<DataAreaMap> Data_Area_Map(const std::filesystem::path& projectDir) {
    return mapOf(projectDir, nullptr);
}

Result<DataAreaMap> Data_Area_Map(const std::filesystem::path& projectDir,
                                  std::string_view gatewayDocumentText) {
    const auto document = parseXmlText(gatewayDocumentText);
    if (!document)
        return Failure::unreadable(msg::CannotRead, {std::string(GatewayFileName)});
    return mapOf(projectDir, document.get());
}

} // namespace velloran::compiler
