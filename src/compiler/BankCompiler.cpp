#include "compiler/BankCompiler.h"

#include "common/XmlFile.h"
#include "compiler/Bank1Layout.h"
#include "compiler/Bank2Layout.h"
#include "compiler/Bank2Writer.h"
#include "compiler/ConcentratorText.h"
#include "compiler/DataAreaMap.h"
#include "compiler/ParameterReader.h"
#include "lorawan/GatewayDocument.h"
#include "lorawan/GatewayValidation.h"
#include "params/ParGenDocument.h"
#include "params/ParGenValidation.h"
#include "text/MessageCatalogue.h"

#include <iterator>
#include <utility>

namespace velloran::compiler {
namespace {

// The configuration text has a few kilobytes at most (the server texts are checked), so only devices,
// rules and test values fill the image.
Failure tooLarge(std::uint64_t size) {
    return Failure{msg::Bank2TooLarge, {static_cast<std::int64_t>(size), std::int64_t{Bank2Capacity}}};
}

// The editor reads the first entries of a list longer than its table; no step compiles such a list.
Failure pastLimit(Failure cut) {
    cut.message = cut.message == msg::TooManyDevices ? msg::DevicesPastLimit : msg::RulesPastLimit;
    return cut;
}

void append(std::vector<Failure>& to, std::vector<Failure> more) {
    std::ranges::move(more, std::back_inserter(to));
}

} // namespace

BankCompiler::BankCompiler(std::filesystem::path projectDir) : projectDir_(std::move(projectDir)) {}

Result<CompiledBanks> BankCompiler::compile() {
    if (auto read = judged(); !read)
        return read.error();
    readRecords();
    auto bank2 = bank2Image();
    if (!bank2)
        return bank2.error();
    record_.storeChecksum();
    return CompiledBanks{record_.bytes(), std::move(bank2.value())};
}

Result<std::vector<Failure>> BankCompiler::check() {
    if (auto loaded = read(); !loaded)
        return loaded.error();
    auto failures = refusals();
    if (failures.empty()) {
        readRecords();
        if (auto bank2 = bank2Image(); !bank2)
            failures.push_back(bank2.error());
    }
    return failures;
}

ProjectWarnings BankCompiler::warnings(ShownDocuments shown) {
    ProjectWarnings found;
    if (!readParameterDocument(shown.parameters))
        return found;
    found.parameters = parameterWarnings(parameters_, projectDir_);
    if (readGatewayDocument(shown.gatewayRules) && refusals().empty()) {
        GatewayRulesOrigins origins;
        readRecords(&origins);
        found.gatewayRules = dataAreaMap(infos_, origins).warnings;
    }
    return found;
}

Result<std::vector<std::string>> BankCompiler::configurationText() {
    if (auto read = judged(); !read)
        return read.error();
    readParameters(parameters_, record_, settings_, infos_);
    return buildConfigurationText(settings_, infos_.Freq_SubBand);
}

Result<void> BankCompiler::readDocuments(GatewayRulesOrigins& origins,
                                         const pugi::xml_document* gatewayDocument) {
    if (auto read = judged(gatewayDocument); !read)
        return read;
    readRecords(&origins);
    return {};
}

Result<void> BankCompiler::read(const pugi::xml_document* gatewayDocument) {
    std::error_code error;
    if (!std::filesystem::is_directory(projectDir_, error))
        return Failure::unreadable(msg::ProjectFolderMissing, {projectDir_.string()});
    if (auto parameters = readParameterDocument(); !parameters)
        return parameters;
    return readGatewayDocument(gatewayDocument);
}

Result<void> BankCompiler::readParameterDocument(const ParGenRecord* shown) {
    if (shown) {
        parameters_ = *shown;
        return {};
    }
    ParGenLoad parGen = loadParGen(projectDir_ / ParGenFileName);
    if (parGen.parseError)
        return *parGen.parseError;
    parameters_ = std::move(parGen.record);
    unreadableValues_ = std::move(parGen.refused);
    return {};
}

Result<void> BankCompiler::readGatewayDocument(const pugi::xml_document* gatewayDocument) {
    const bool gatewayMode = isGatewayMode(parameters_);
    const GatewayLoad gateway =
        gatewayDocument ? loadGatewayDocument(devices_, gatewayDocument, gatewayMode)
                        : Load_Configuration(devices_, projectDir_ / GatewayFileName, gatewayMode);
    if (gateway.parseError)
        return *gateway.parseError;
    if (gateway.stopped)
        return *gateway.stopped;
    gatewayDocumentFound_ = gateway.found;
    for (const Failure& cut : gateway.cut)
        pastLimits_.push_back(pastLimit(cut));
    return {};
}

std::vector<Failure> BankCompiler::refusals() const {
    std::vector<Failure> failures = unreadableValues_;
    append(failures, allCheckFailures(parameters_));
    append(failures, pastLimits_);
    append(failures, allGatewayCheckFailures(devices_, isGatewayMode(parameters_),
                                             rx2ListForBand(bandText(parameters_))));
    return failures;
}

Result<void> BankCompiler::judged(const pugi::xml_document* gatewayDocument) {
    if (auto loaded = read(gatewayDocument); !loaded)
        return loaded;
    if (auto failures = refusals(); !failures.empty())
        return failures.front();
    return {};
}

// Without a rules document there is no device, whatever the mode.
void BankCompiler::readRecords(GatewayRulesOrigins* origins) {
    readParameters(parameters_, record_, settings_, infos_);
    record_.put(Bank2LoadAddressField, Bank2LoadAddress);
    if (gatewayDocumentFound_)
        readGatewayRules(devices_, settings_, infos_, origins);
}

Result<std::string> BankCompiler::bank2Image() {
    const std::string textArea =
        configurationTextArea(buildConfigurationText(settings_, infos_.Freq_SubBand));
    if (const std::uint64_t size = bank2Size(infos_, textArea.size()); size > Bank2Capacity)
        return tooLarge(size);
    assignAddresses(infos_, Bank2LoadAddress);
    return writeBank2(infos_, textArea, Bank2LoadAddress);
}

} // namespace velloran::compiler
