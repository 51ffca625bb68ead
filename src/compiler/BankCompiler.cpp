#include "compiler/BankCompiler.h"

#include "common/XmlFile.h"
#include "compiler/Bank2Layout.h"
#include "compiler/Bank2Writer.h"
#include "compiler/ConcentratorText.h"
#include "compiler/GatewayRulesReader.h"
#include "compiler/ParameterReader.h"

#include <utility>

namespace velloran::compiler {
namespace {

constexpr ImageField Bank2LoadAddressField = fieldNamed(Bank1Layout, "bank2_load_address");

// A missing document reads as an empty one; one that is not well-formed stops the compilation.
Result<LoadedXml> loadDocument(const std::filesystem::path& path) {
    LoadedXml loaded = loadXmlFile(path);
    if (loaded.parseError)
        return Error{loaded.parseError->text()};
    return loaded;
}

pugi::xml_node documentNode(const LoadedXml& loaded) {
    return loaded.document ? pugi::xml_node(*loaded.document) : pugi::xml_node();
}

Error tooLarge(std::uint64_t size) {
    return Error{"bank2.bin would hold " + std::to_string(size) + " bytes, more than the " +
                 std::to_string(Bank2Capacity) + " bytes the converter has room for; remove devices, rules " +
                 "or test values"};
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
    const auto loaded = loadDocument(projectDir_ / "ParGen.xml");
    if (!loaded)
        return loaded.error();
    const pugi::xml_node root =
        loaded.value().document ? firstNode(*loaded.value().document) : pugi::xml_node();
    readParameters(root, record_, settings_, infos_);
    return {};
}

Result<void> BankCompiler::readGatewayRulesDocument() {
    const auto loaded = loadDocument(projectDir_ / "LoRaWAN_Gateway.xml");
    if (!loaded)
        return loaded.error();
    return readGatewayRules(documentNode(loaded.value()), settings_, infos_);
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
