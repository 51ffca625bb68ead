#pragma once

#include "compiler/Banks.h"
#include "compiler/GatewayRulesReader.h"
#include "compiler/ParameterRecord.h"
#include "compiler/TLoRaWAN_Infos.h"
#include "compiler/TLoRaWAN_ParGenl.h"

#include <filesystem>
#include <string>
#include <vector>

namespace velloran::compiler {

// One compilation of one project: everything the steps share, from the documents to the images.
// Use each object for a single compile() or configurationText().
class BankCompiler {
public:
    explicit BankCompiler(std::filesystem::path projectDir);

    Result<CompiledBanks> compile();
    Result<std::vector<std::string>> configurationText();
    // Reads both documents as compile() does, without building the images; `origins` learns where each
    // compiled device and rule stands in the rules document. A `gatewayDocument` is read in place of
    // the project's LoRaWAN_Gateway.xml.
    Result<void> readDocuments(GatewayRulesOrigins& origins,
                               const pugi::xml_document* gatewayDocument = nullptr);
    const TLoRaWAN_Infos& infos() const { return infos_; }

private:
    Result<void> readParameterDocument();
    Result<void> readGatewayRulesDocument(GatewayRulesOrigins* origins = nullptr);
    Result<void> readGatewayRules(pugi::xml_node document, GatewayRulesOrigins* origins);
    Result<std::string> bank2Image();

    std::filesystem::path projectDir_;
    ParameterRecord record_;
    TLoRaWAN_ParGenl settings_;
    TLoRaWAN_Infos infos_;
};

} // namespace velloran::compiler
