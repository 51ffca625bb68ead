#include "simulator/SimulatedProject.h"

#include "common/XmlFile.h"
#include "compiler/Bank2Layout.h"
#include "compiler/Bank2Writer.h"
#include "compiler/BankCompiler.h"
#include "lorawan/GatewayDocument.h"
#include "lorawan/ListImport.h"
#include "text/MessageCatalogue.h"

#include <set>
#include <utility>

namespace velloran::simulator {
namespace {

// Compiled devices and rules say where they came from; the document's other devices and uplink rules
// are those the image leaves out.
ProjectNames namesOf(const compiler::GatewayRulesOrigins& origins, const compiler::TLoRaWAN_Infos& infos,
                     const DeviceList& devices) {
    ProjectNames names;
    std::set<int> compiledRows;
    for (const compiler::DeviceOrigin& origin : origins.devices) {
        names.devices.push_back({origin.deviceRow, origin.deviceName, {}});
        compiledRows.insert(origin.deviceRow);
    }
    std::vector<std::set<int>> compiledUplinks(names.devices.size());
    for (std::size_t i = 0; i < origins.rules.size(); ++i) {
        names.rules.push_back({origins.rules[i].ruleRow, origins.rules[i].mnemonic});
        const compiler::TLoRaWAN_Rule& rule = infos.Rules_List[i];
        if (!(rule.options & compiler::RuleDownlink))
            compiledUplinks[rule.num_device].insert(origins.rules[i].ruleRow);
    }
    for (std::size_t d = 0; d < names.devices.size(); ++d) {
        const auto& rules = devices[names.devices[d].row - 1].UpLinkRules;
        for (std::size_t k = 0; k < rules.size(); ++k) {
            const int row = static_cast<int>(k) + 1;
            if (!compiledUplinks[d].contains(row))
                names.devices[d].disabledUplinks.push_back({row, rules[k].Mnemonic});
        }
    }
    for (int row = 1; row <= savedDeviceCount(devices); ++row) {
        if (compiledRows.contains(row))
            continue;
        std::string eui = euiKey(devices[row - 1].DeviceEUI);
        eui.insert(0, eui.size() < 16 ? 16 - eui.size() : 0, '0');
        names.disabledDevices.push_back({eui, {row, devices[row - 1].DeviceName, {}}});
    }
    return names;
}

struct Compiled {
    compiler::TLoRaWAN_Infos infos;
    compiler::GatewayRulesOrigins origins;
};

Result<Compiled> readDocuments(const std::filesystem::path& projectDir, const pugi::xml_document* document) {
    compiler::BankCompiler compiler(projectDir);
    Compiled compiled;
    if (auto read = compiler.readDocuments(compiled.origins, document); !read)
        return read.error();
    compiled.infos = compiler.infos();
    return compiled;
}

Result<Simulator> simulatorOf(std::string_view bank2, const Compiled& compiled, const DeviceList& devices,
                              ByteOrder order) {
    auto image = readConverterImage(bank2);
    if (!image)
        return image.error();
    return Simulator(std::move(image.value()), namesOf(compiled.origins, compiled.infos, devices), order);
}

} // namespace

Result<SimulatedProject> simulateProject(const std::filesystem::path& projectDir, ByteOrder order) {
    const auto banks = compiler::Compile_Banks(projectDir);
    if (!banks)
        return banks.error();
    const auto compiled = readDocuments(projectDir, nullptr);
    if (!compiled)
        return compiled.error();
    DeviceList devices;
    Load_Configuration(devices, projectDir / "LoRaWAN_Gateway.xml", Is_a_Master(projectDir / "ParGen.xml"));
    auto simulator = simulatorOf(banks.value().bank2, compiled.value(), devices, order);
    if (!simulator)
        return simulator.error();
    return SimulatedProject{std::move(simulator.value()), readModbusSettings(banks.value().bank1)};
}

Result<Simulator> simulateRecords(const std::filesystem::path& projectDir, const DeviceList& devices,
                                  ByteOrder order) {
    const auto document = parseXmlText(gatewayDocumentText(devices));
    if (!document)
        return Failure::unreadable(msg::CannotRead, {std::string("LoRaWAN_Gateway.xml")});
    auto compiled = readDocuments(projectDir, document.get());
    if (!compiled)
        return compiled.error();
    compiler::TLoRaWAN_Infos infos = compiled.value().infos;
    compiler::assignAddresses(infos, compiler::Bank2LoadAddress);
    // the configuration text plays no part in moving bytes
    const std::string bank2 =
        compiler::writeBank2(infos, compiler::configurationTextArea({}), compiler::Bank2LoadAddress);
    return simulatorOf(bank2, compiled.value(), devices, order);
}

} // namespace velloran::simulator
