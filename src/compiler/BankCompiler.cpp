#include "compiler/BankCompiler.h"

#include "common/MessageNumbers.h"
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

// As loadXmlFile reads: comments are nodes, and an element holding only blanks keeps them.
constexpr unsigned ParseOptions = pugi::parse_default | pugi::parse_comments | pugi::parse_ws_pcdata_single;

using Document = std::unique_ptr<pugi::xml_document>;

// A missing document is null and reads as an empty one; one that is not well-formed stops the
// compilation. pugixml reads the file itself and parses it in place, several times quicker on a
// large rules document than reading it into a string first; only a failure goes through loadXmlFile
// again, for the line and column of the fault.
Result<Document> loadDocument(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return Document();
    auto document = std::make_unique<pugi::xml_document>();
    if (document->load_file(path.c_str(), ParseOptions))
        return document;
    const LoadedXml failed = loadXmlFile(path);
    return failed.parseError ? *failed.parseError : Failure{msg::CannotRead, {path.string()}};
}

Failure tooLarge(std::uint64_t size) {
    return Failure{msg::Bank2TooLarge, {static_cast<std::int64_t>(size), std::int64_t{Bank2Capacity}}};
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

Result<void> BankCompiler::readDocuments(GatewayRulesOrigins& origins) {
    if (auto read = readParameterDocument(); !read)
        return read;
    return readGatewayRulesDocument(&origins);
}

Result<void> BankCompiler::readGatewayRulesDocument(GatewayRulesOrigins* origins) {
    const auto document = loadDocument(projectDir_ / "LoRaWAN_Gateway.xml");
    if (!document)
        return document.error();
    const Document& rules = document.value();
    return readGatewayRules(rules ? pugi::xml_node(*rules) : pugi::xml_node(), settings_, infos_, origins);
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
