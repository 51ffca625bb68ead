#pragma once

#include "compiler/Banks.h"
#include "compiler/GatewayRulesReader.h"
#include "compiler/ParameterRecord.h"
#include "compiler/ProjectWarnings.h"
#include "compiler/TLoRaWAN_Infos.h"
#include "compiler/TLoRaWAN_ParGenl.h"
#include "lorawan/GatewayRecords.h"
#include "params/ParGenRecord.h"

#include <pugixml.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace velloran::compiler {

// Documents an editor shows but has not saved, judged in place of the project's files.
struct ShownDocuments {
    const ParGenRecord* parameters = nullptr;
    const pugi::xml_document* gatewayRules = nullptr;
};

// One compilation of one project: everything the steps share, from the documents to the images.
// Every step reads the documents as the editors load them and judges them with the editors' checks,
// so whatever the checks pass is exactly what the images carry, and whatever they refuse no step
// compiles. Use each object for a single step.
class BankCompiler {
public:
    explicit BankCompiler(std::filesystem::path projectDir);

    // The images, or the first refusal.
    Result<CompiledBanks> compile();
    // Every refusal compile() would meet, in the order the editors check (the parameters, then the
    // gateway rules, then the size of the images); empty when it would succeed. Fails only on a
    // document that cannot be read whole.
    Result<std::vector<Failure>> check();
    // What compiles but may not work as meant, for check and for the editors before they save. The
    // gateway rules are warned of only when no check refuses the project; a document that cannot be
    // read gives no warning, as check() reports it.
    ProjectWarnings warnings(ShownDocuments shown = {});
    Result<std::vector<std::string>> configurationText();
    // Judges and reads both documents as compile() does, without building the images; `origins`
    // learns where each compiled device and rule stands in the rules document. A `gatewayDocument` is
    // read in place of the project's LoRaWAN_Gateway.xml.
    Result<void> readDocuments(GatewayRulesOrigins& origins,
                               const pugi::xml_document* gatewayDocument = nullptr);
    const TLoRaWAN_Infos& infos() const { return infos_; }
    const ParGenRecord& parameters() const { return parameters_; }

private:
    Result<void> read(const pugi::xml_document* gatewayDocument = nullptr);
    Result<void> readParameterDocument(const ParGenRecord* shown = nullptr);
    Result<void> readGatewayDocument(const pugi::xml_document* gatewayDocument);
    std::vector<Failure> refusals() const;
    Result<void> judged(const pugi::xml_document* gatewayDocument = nullptr);
    void readRecords(GatewayRulesOrigins* origins = nullptr);
    Result<std::string> bank2Image();

    std::filesystem::path projectDir_;
    ParGenRecord parameters_;
    std::vector<Failure> unreadableValues_; // texts of ParGen.xml no editor could hold
    DeviceList devices_;
    bool gatewayDocumentFound_ = false;
    std::vector<Failure> pastLimits_; // lists longer than a project can have
    ParameterRecord record_;
    TLoRaWAN_ParGenl settings_;
    TLoRaWAN_Infos infos_;
};

} // namespace velloran::compiler
