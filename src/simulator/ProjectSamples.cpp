#include "simulator/ProjectSamples.h"

#include "common/IntegerText.h"
#include "lorawan/Csv.h"
#include "simulator/SimulationText.h"
#include "text/MessageCatalogue.h"

#include <optional>
#include <string>

namespace velloran::simulator {
namespace {

using Arg = std::int64_t;

std::optional<std::pair<int, std::uint16_t>> expectationOf(std::string_view text) {
    const std::size_t equals = text.find('=');
    if (equals == text.npos)
        return std::nullopt;
    const auto index = parseInteger(text.substr(0, equals));
    const auto value = parseInteger(text.substr(equals + 1));
    if (!index || !value || *index < 0 || *index >= DataArea::Registers || *value < 0 || *value > 0xFFFF)
        return std::nullopt;
    return std::pair(static_cast<int>(*index), static_cast<std::uint16_t>(*value));
}

Result<Sample> sampleOf(const CsvTable& table, const CsvRecord& record, std::string_view source) {
    const auto uplink =
        uplinkOf(fieldAt(record, table.column({"DeviceEUI"})), fieldAt(record, table.column({"Port"})),
                 fieldAt(record, table.column({"Payload"})));
    if (!uplink)
        return Failure{msg::SampleBadUplink, {std::string(source), Arg{record.line}}};
    Sample sample{record.line, *uplink, {}};
    const std::string_view registers = fieldAt(record, table.column({"Registers"}));
    for (std::size_t start = 0; start < registers.size();) {
        const std::size_t end = std::min(registers.find(' ', start), registers.size());
        if (end > start) {
            const auto expectation = expectationOf(registers.substr(start, end - start));
            if (!expectation)
                return Failure{msg::SampleBadExpectation,
                               {std::string(source), Arg{record.line},
                                std::string(registers.substr(start, end - start))}};
            sample.expected.push_back(*expectation);
        }
        start = end + 1;
    }
    return sample;
}

} // namespace

Result<std::vector<Sample>> readSamples(std::string_view text, std::string_view source) {
    const auto table = readCsv(text, source);
    if (!table)
        return table.error();
    std::vector<Sample> samples;
    for (const CsvRecord& record : table.value().records) {
        auto sample = sampleOf(table.value(), record, source);
        if (!sample)
            return sample.error();
        samples.push_back(std::move(sample.value()));
    }
    return samples;
}

SampleRun runSamples(Simulator& simulator, const std::vector<Sample>& samples) {
    SampleRun run;
    for (const Sample& sample : samples) {
        ++run.samples;
        simulator.applyUplink(sample.uplink);
        bool differs = false;
        for (const auto& [index, expected] : sample.expected) {
            const std::uint16_t actual = simulator.area().registerValue(index);
            if (actual == expected)
                continue;
            differs = true;
            run.differences.push_back({msg::SampleRegisterDiffers,
                                       {Arg{run.samples}, Arg{sample.line}, Arg{index}, registerText(actual),
                                        registerText(expected)}});
        }
        run.failed += differs ? 1 : 0;
    }
    return run;
}

} // namespace velloran::simulator
