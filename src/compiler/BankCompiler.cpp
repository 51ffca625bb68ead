#include "compiler/BankCompiler.h"

#include "common/MessageNumbers.h"
#include "common/ReliabilityMessages.h"
#include "common/XmlFile.h"
#include "compiler/Bank1Layout.h"
#include "compiler/Bank2Layout.h"
#include "compiler/Bank2Writer.h"
#include "compiler/ConcentratorText.h"
#include "compiler/ParameterReader.h"

#include <memory>
#include <utility>

namespace velloran::compiler {
namespace {

using Document = std::unique_ptr<pugi::xml_document>;

// A missing document is null and reads as an empty one; one that cannot be read or is not
// well-formed stops the compilation.
Result<Document> loadDocument(const std::filesystem::path& path) {
    LoadedXml loaded = loadXmlFile(path);
    if (loaded.parseError)
        return *loaded.parseError;
    return std::move(loaded.document);
}

// Names the configuration text when it outweighs the devices, rules and test values together: its
// network server texts come from ParGen.xml as written.
Failure tooLarge(std::uint64_t size, std::size_t textBytes) {
    const auto imageBytes = static_cast<std::int64_t>(size);
    if (textBytes > size - textBytes)
        return Failure{msg::Bank2TextTooLarge,
                       {imageBytes, std::int64_t{Bank2Capacity}, static_cast<std::int64_t>(textBytes)}};
    return Failure{msg::Bank2TooLarge, {imageBytes, std::int64_t{Bank2Capacity}}};
}

} // namespace

BankCompiler::BankCompiler(std::filesystem::path projectDir) : projectDir_(std::move(projectDir)) {}

Result<CompiledBanks> BankCompiler::compile() {
    if (auto read = readParameterDocument(); !read)
        return read.error();
    record_.put(Bank2LoadAddressField, Bank2LoadAddress);
    if (auto read = readGatewayRulesDocument(); !read)
        return read.error();
    auto bank2 = bank2Image();
    if (!bank2)
        return bank2.error();
    record_.storeChecksum();
    return CompiledBanks{record_.bytes(), std::move(bank2.value())};
}

Result<std::vector<std::string>> BankCompiler::configurationText() {
    if (auto read = readParameterDocument(); !read)
        return read.error();
    return buildConfigurationText(settings_, infos_.Freq_SubBand);
}

Result<void> BankCompiler::readParameterDocument() {
    std::error_code error;
    if (!std::filesystem::is_directory(projectDir_, error))
        return Failure{msg::ProjectFolderMissing, {projectDir_.string()}};
    const auto document = loadDocument(projectDir_ / "ParGen.xml");
    if (!document)
        return document.error();
    const Document& parameters = document.value();
    const pugi::xml_node root = parameters ? firstNode(*parameters) : pugi::xml_node();
    readParameters(root, record_, settings_, infos_);
    if (auto refused = refusedForwarderSettings(root, settings_); !refused.empty())
        return refused.front();
    return {};
}

Result<void> BankCompiler::readDocuments(GatewayRulesOrigins& origins,
                                         const pugi::xml_document* gatewayDocument) {
    if (auto read = readParameterDocument(); !read)
        return read;
    if (gatewayDocument)
        return readGatewayRules(*gatewayDocument, &origins);
    return readGatewayRulesDocument(&origins);
}

Result<void> BankCompiler::readGatewayRulesDocument(GatewayRulesOrigins* origins) {
    const auto document = loadDocument(projectDir_ / "LoRaWAN_Gateway.xml");
    if (!document)
        return document.error();
    const Document& rules = document.value();
    return readGatewayRules(rules ? pugi::xml_node(*rules) : pugi::xml_node(), origins);
}

Result<void> BankCompiler::readGatewayRules(pugi::xml_node document, GatewayRulesOrigins* origins) {
    return compiler::readGatewayRules(document, settings_, infos_, origins);
}

Result<std::string> BankCompiler::bank2Image() {
    const std::string textArea =
        configurationTextArea(buildConfigurationText(settings_, infos_.Freq_SubBand));
    if (const std::uint64_t size = bank2Size(infos_, textArea.size()); size > Bank2Capacity)
        return tooLarge(size, textArea.size());
    assignAddresses(infos_, Bank2LoadAddress);
    return writeBank2(infos_, textArea, Bank2LoadAddress);
}

} // namespace velloran::compiler
