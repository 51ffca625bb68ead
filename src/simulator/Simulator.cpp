#include "simulator/Simulator.h"

#include "compiler/Bank2Layout.h"

#include <algorithm>
#include <utility>

namespace velloran::simulator {

Simulator::Simulator(ConverterImage image, ProjectNames names, ByteOrder order)
    : image_(std::move(image)), names_(std::move(names)), area_(order) {
    for (std::size_t i = 0; i < image_.devices.size(); ++i)
        deviceByEui_.emplace(image_.devices[i].eui, static_cast<int>(i));
    indexRules();
}

void Simulator::indexRules() {
    uplinksByDevice_.resize(image_.devices.size());
    for (std::size_t i = 0; i < image_.rules.size(); ++i) {
        const ImageRule& rule = image_.rules[i];
        if (rule.downlink()) {
            downlinks_.push_back(static_cast<int>(i));
            continue;
        }
        const int row = i < names_.rules.size() ? names_.rules[i].row : 0;
        uplinksByDevice_[static_cast<std::size_t>(rule.device)].push_back(
            {row, {static_cast<int>(i), -1, {}}});
    }
    for (std::size_t d = 0; d < names_.devices.size() && d < uplinksByDevice_.size(); ++d) {
        const auto& disabled = names_.devices[d].disabledUplinks;
        for (std::size_t k = 0; k < disabled.size(); ++k)
            uplinksByDevice_[d].push_back(
                {disabled[k].row, {-1, static_cast<int>(k), RuleOutcome::Disabled}});
        std::ranges::stable_sort(uplinksByDevice_[d], {}, &Entry::row);
    }
    nextTimer_.assign(downlinks_.size(), 0);
    for (std::size_t k = 0; k < downlinks_.size(); ++k)
        nextTimer_[k] = image_.rules[static_cast<std::size_t>(downlinks_[k])].timePoll;
}

int Simulator::deviceOf(const std::string& eui) const {
    const auto found = deviceByEui_.find(eui);
    return found == deviceByEui_.end() ? -1 : found->second;
}

RuleOutcome Simulator::outcomeOf(const ImageRule& rule, const Uplink& uplink) const {
    if (rule.port != uplink.port)
        return RuleOutcome::OtherPort;
    const std::size_t size = uplink.payload.size();
    if (rule.hasTest()) {
        if (std::size_t{rule.startTest} + rule.lenTest > size)
            return RuleOutcome::ShortForTest;
        if (std::string_view(uplink.payload).substr(rule.startTest, rule.lenTest) != rule.testBytes)
            return RuleOutcome::TestDiffers;
    }
    if (std::size_t{rule.frameOffset} + rule.byteCount > size)
        return RuleOutcome::ShortForBytes;
    return RuleOutcome::Applied;
}

// Bytes past the area's end are left out: the converter has no room for them.
void Simulator::copyBytes(const ImageRule& rule, const std::string& payload,
                          std::vector<std::uint8_t>& before, std::vector<bool>& touched) {
    const int end = std::min<int>(rule.memoryOffset + rule.byteCount, DataAreaSize);
    for (int position = rule.memoryOffset; position < end; ++position) {
        const auto index = static_cast<std::size_t>(position);
        if (!touched[index]) {
            touched[index] = true;
            before[index] = area_.byte(position);
        }
        area_.setByte(position,
                      static_cast<std::uint8_t>(payload[rule.frameOffset + (position - rule.memoryOffset)]));
    }
}

UplinkResult Simulator::applyUplink(const Uplink& uplink) {
    UplinkResult result{uplink, deviceOf(uplink.deviceEui), -1, {}, {}};
    if (result.device < 0) {
        const auto& disabled = names_.disabledDevices;
        const auto found =
            std::ranges::find(disabled, uplink.deviceEui, &std::pair<std::string, DeviceName>::first);
        result.disabledDevice = found == disabled.end() ? -1 : static_cast<int>(found - disabled.begin());
        return result;
    }
    std::vector<std::uint8_t> before(DataAreaSize);
    std::vector<bool> touched(DataAreaSize);
    for (const Entry& entry : uplinksByDevice_[static_cast<std::size_t>(result.device)]) {
        RuleVerdict verdict = entry.verdict;
        if (verdict.rule >= 0) {
            const ImageRule& rule = image_.rules[static_cast<std::size_t>(verdict.rule)];
            verdict.outcome = outcomeOf(rule, uplink);
            if (verdict.outcome == RuleOutcome::Applied)
                copyBytes(rule, uplink.payload, before, touched);
        }
        result.verdicts.push_back(verdict);
    }
    for (int index = 0; index < DataArea::Registers; ++index) {
        const auto even = static_cast<std::size_t>(2 * index);
        if (!touched[even] && !touched[even + 1])
            continue;
        const std::uint8_t high = touched[even] ? before[even] : area_.byte(2 * index);
        const std::uint8_t low = touched[even + 1] ? before[even + 1] : area_.byte(2 * index + 1);
        const std::uint16_t old = area_.registerOf(high, low);
        if (old != area_.registerValue(index))
            result.registers.push_back({index, old, area_.registerValue(index)});
    }
    return result;
}

Downlink Simulator::downlinkOf(int rule, DownlinkCause cause) const {
    const ImageRule& downlink = image_.rules[static_cast<std::size_t>(rule)];
    std::string payload(downlink.frameOffset, '\0');
    payload += area_.bytes(downlink.memoryOffset, downlink.byteCount);
    return {rule, cause, std::move(payload)};
}

std::vector<Downlink> Simulator::writeRegisters(int first, std::span<const std::uint16_t> values) {
    std::vector<bool> changed(DataAreaSize);
    const int end = std::min(first + static_cast<int>(values.size()), DataArea::Registers);
    for (int index = std::max(first, 0); index < end; ++index) {
        const std::string before(area_.bytes(2 * index, 2));
        area_.setRegister(index, values[static_cast<std::size_t>(index - first)]);
        changed[static_cast<std::size_t>(2 * index)] = before[0] != area_.bytes(2 * index, 1)[0];
        changed[static_cast<std::size_t>(2 * index + 1)] = before[1] != area_.bytes(2 * index + 1, 1)[0];
    }
    std::vector<Downlink> downlinks;
    for (int index : downlinks_) {
        const ImageRule& rule = image_.rules[static_cast<std::size_t>(index)];
        const auto from = changed.begin() + std::min<int>(rule.memoryOffset, DataAreaSize);
        const auto to = changed.begin() + std::min<int>(rule.memoryOffset + rule.byteCount, DataAreaSize);
        if ((rule.options & compiler::RuleSendOnChange) && std::find(from, to, true) != to)
            downlinks.push_back(downlinkOf(index, DownlinkCause::Change));
    }
    return downlinks;
}

std::vector<Downlink> Simulator::command(int device, std::uint16_t port) const {
    std::vector<Downlink> downlinks;
    for (int index : downlinks_) {
        const ImageRule& rule = image_.rules[static_cast<std::size_t>(index)];
        if (rule.device == device && rule.port == port && (rule.options & compiler::RuleSendOnCommand))
            downlinks.push_back(downlinkOf(index, DownlinkCause::Command));
    }
    return downlinks;
}

// A timer of 0 ms never sends: it has no cycle.
std::vector<Downlink> Simulator::advanceTime(std::uint64_t ms) {
    now_ += ms;
    std::vector<Downlink> downlinks;
    for (std::size_t k = 0; k < downlinks_.size(); ++k) {
        const ImageRule& rule = image_.rules[static_cast<std::size_t>(downlinks_[k])];
        if (!(rule.options & compiler::RuleSendOnTimer) || rule.timePoll == 0 || now_ < nextTimer_[k])
            continue;
        downlinks.push_back(downlinkOf(downlinks_[k], DownlinkCause::Timer));
        nextTimer_[k] += ((now_ - nextTimer_[k]) / rule.timePoll + 1) * rule.timePoll;
    }
    return downlinks;
}

} // namespace velloran::simulator
