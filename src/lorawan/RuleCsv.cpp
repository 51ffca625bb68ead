#include "lorawan/RuleCsv.h"

#include "common/Utf.h"
#include "lorawan/GatewayDocument.h"
#include "lorawan/GatewayElements.h"
#include "lorawan/GatewayValidation.h"
#include "text/MessageCatalogue.h"

#include <algorithm>
#include <map>

namespace velloran {
namespace {

using RuleAttribute = Attribute<TRuleLoRa>;
using RuleText = std::string TRuleLoRa::*;
using RuleFlag = bool TRuleLoRa::*;

constexpr const char* EuiColumn = "DeviceEUI";
constexpr const char* DirectionColumn = "Direction";

struct Direction {
    std::string_view name; // as the Direction column and the messages write it
    const std::array<RuleAttribute, 10>& attributes;
    std::vector<TRuleLoRa> TDeviceLoRa::*rules;
};

const Direction UpLink{UplinkDirection, UplinkAttributes, &TDeviceLoRa::UpLinkRules};
const Direction DownLink{DownlinkDirection, DownlinkAttributes, &TDeviceLoRa::DownLinkRules};
const std::array<const Direction*, 2> Directions = {&UpLink, &DownLink};

// The rule columns: the uplink attributes, then those only downlink rules have.
std::vector<const RuleAttribute*> ruleColumns() {
    std::vector<const RuleAttribute*> columns;
    for (const Direction* direction : Directions) {
        for (const RuleAttribute& attribute : direction->attributes) {
            if (std::none_of(columns.begin(), columns.end(), [&](const RuleAttribute* column) {
                    return std::string_view(column->name) == attribute.name;
                }))
                columns.push_back(&attribute);
        }
    }
    return columns;
}

const std::vector<const RuleAttribute*>& columns() {
    static const std::vector<const RuleAttribute*> all = ruleColumns();
    return all;
}

bool usedBy(const Direction& direction, const RuleAttribute& column) {
    return std::any_of(
        direction.attributes.begin(), direction.attributes.end(),
        [&](const RuleAttribute& attribute) { return attribute.name == std::string_view(column.name); });
}

std::string cellText(const TRuleLoRa& rule, const RuleAttribute& column) {
    if (const auto* flag = std::get_if<RuleFlag>(&column.field))
        return rule.*(*flag) ? "Y" : "N";
    return rule.*std::get<RuleText>(column.field);
}

void exportRulesOf(const TDeviceLoRa& device, const Direction& direction, std::string& text) {
    std::vector<std::string> cells;
    for (const TRuleLoRa& rule : device.*direction.rules) {
        cells = {device.DeviceEUI, std::string(direction.name)};
        for (const RuleAttribute* column : columns())
            cells.push_back(usedBy(direction, *column) ? cellText(rule, *column) : "");
        text += csvLine({cells.begin(), cells.end()});
    }
}

// The new rules of one device, with the line of each.
struct NewRules {
    std::array<std::vector<TRuleLoRa>, 2> rules;
    std::array<std::vector<int>, 2> lines;
};

class RuleImporter {
public:
    RuleImporter(const DeviceList& devices, const CsvTable& table, std::string_view source)
        : table_(table), source_(source), eui_(table.column({EuiColumn})),
          direction_(table.column({DirectionColumn})) {
        for (const RuleAttribute* column : columns())
            indices_.push_back(table.column({column->name}));
        for (int i = 0; i < savedDeviceCount(devices); ++i)
            existing_.emplace(euiKey(devices[i].DeviceEUI), i);
    }

    ListImport run(DeviceList& devices, bool modeMaster) {
        for (const CsvRecord& record : table_.records)
            readRow(record);
        DeviceList merged = devices;
        ListImport report{{}, static_cast<int>(newRules_.size()), 0, savedDeviceCount(devices)};
        for (auto& [index, rules] : newRules_) {
            for (std::size_t d = 0; d < Directions.size(); ++d) {
                report.added += static_cast<int>(rules.rules[d].size());
                merged[index].*Directions[d]->rules = rules.rules[d];
            }
        }
        check(merged, modeMaster);
        std::stable_sort(failures_.begin(), failures_.end(),
                         [](const RowFailure& a, const RowFailure& b) { return a.line() < b.line(); });
        report.rowFailures = std::move(failures_);
        if (report.rowFailures.empty())
            devices = std::move(merged);
        return report;
    }

private:
    void fail(int line, std::optional<std::size_t> column, Failure why) {
        failures_.push_back(rowFailure(table_, source_, line, column, std::move(why)));
    }

    std::optional<int> deviceOf(const CsvRecord& record) {
        const std::string key = euiKey(fieldAt(record, eui_));
        const auto found = existing_.find(key);
        if (found != existing_.end())
            return found->second;
        fail(record.line, eui_,
             key.empty() ? Failure{msg::ListEuiEmpty, {}} : Failure{msg::ListUnknownEui, {key}});
        return std::nullopt;
    }

    std::optional<std::size_t> directionOf(const CsvRecord& record) {
        const std::string_view cell = fieldAt(record, direction_);
        for (std::size_t d = 0; d < Directions.size(); ++d) {
            if (equalIgnoringCase(trimmed(cell), Directions[d]->name))
                return d;
        }
        fail(record.line, direction_, Failure{msg::ListBadDirection, {std::string(cell)}});
        return std::nullopt;
    }

    void readRow(const CsvRecord& record) {
        const auto device = deviceOf(record);
        const auto direction = directionOf(record);
        if (!device || !direction)
            return;
        TRuleLoRa rule;
        for (std::size_t c = 0; c < columns().size(); ++c) {
            if (indices_[c] && usedBy(*Directions[*direction], *columns()[c]))
                readCell(record, c, rule);
        }
        NewRules& rules = newRules_[*device];
        rules.rules[*direction].push_back(rule);
        rules.lines[*direction].push_back(record.line);
        if (rules.rules[*direction].size() == MaxRulesPerList + 1)
            fail(record.line, std::nullopt,
                 Failure{msg::ListTooManyRules,
                         {*device + 1, MaxRulesPerList, std::string(Directions[*direction]->name)}});
    }

    void readCell(const CsvRecord& record, std::size_t c, TRuleLoRa& rule) {
        const std::string_view cell = fieldAt(record, indices_[c]);
        const RuleAttribute& column = *columns()[c];
        if (const auto* flag = std::get_if<RuleFlag>(&column.field)) {
            if (const auto value = yesNoCell(cell, rule.*(*flag)))
                rule.*(*flag) = *value;
            else
                fail(record.line, indices_[c], Failure{msg::ListNotYesNo, {std::string(cell)}});
            return;
        }
        rule.*std::get<RuleText>(column.field) = cell;
    }

    // The rule checks of validation, on the rules the file gives.
    void check(const DeviceList& merged, bool modeMaster) {
        // the devices' own checks are the device list's; an empty RX2 list leaves them unjudged
        for (const Failure& failure : allGatewayCheckFailures(merged, modeMaster, {})) {
            const FailurePlace& place = failure.place;
            if (!place.device || !place.rule || !place.direction)
                continue; // the devices' own checks are the device list's
            const auto device = newRules_.find(static_cast<int>(*place.device) - 1);
            if (device == newRules_.end())
                continue;
            const std::size_t d = *place.direction == UpLink.name ? 0 : 1;
            const auto k = static_cast<std::size_t>(*place.rule) - 1;
            fail(device->second.lines[d].at(k), columnOf(place.field.value_or("")), failure);
        }
    }

    std::optional<std::size_t> columnOf(std::string_view attribute) const {
        for (std::size_t c = 0; c < columns().size(); ++c) {
            if (columns()[c]->name == attribute)
                return indices_[c];
        }
        return std::nullopt;
    }

    const CsvTable& table_;
    std::string_view source_;
    std::optional<std::size_t> eui_;
    std::optional<std::size_t> direction_;
    std::vector<std::optional<std::size_t>> indices_; // of each rule column in the file
    std::map<std::string, int> existing_;             // saved devices by Device EUI
    std::map<int, NewRules> newRules_;                // by device index
    std::vector<RowFailure> failures_;
};

} // namespace

std::string exportRules(const DeviceList& devices) {
    std::vector<std::string> cells = {EuiColumn, DirectionColumn};
    for (const RuleAttribute* column : columns())
        cells.emplace_back(column->name);
    std::string text = csvLine({cells.begin(), cells.end()});
    for (int i = 0; i < savedDeviceCount(devices); ++i) {
        for (const Direction* direction : Directions)
            exportRulesOf(devices[i], *direction, text);
    }
    return text;
}

Result<ListImport> importRules(DeviceList& devices, const CsvTable& table, std::string_view source,
                               bool modeMaster) {
    for (const char* name : {EuiColumn, DirectionColumn}) {
        if (!table.column({name}))
            return Failure::unreadable(msg::ListNoColumn, {std::string(source), name});
    }
    return RuleImporter(devices, table, source).run(devices, modeMaster);
}

} // namespace velloran
