// LoRaWAN_Gateway.xml through check and the compiler: check passes exactly what compiles, refuses with
// the compiler's own first refusal, and every image compiled passes inspect's checks.

#include "FuzzFiles.h"
#include "compiler/BankCompiler.h"
#include "compiler/Banks.h"
#include "compiler/ImageDescription.h"

#include <array>

namespace {

// The first byte picks the parameters the rules are compiled with: each mode and band reads them differently.
constexpr std::array<std::string_view, 4> Parameters = {
    "",
    "<Par_Gen><LoRaWAN_RF_Band>US915</LoRaWAN_RF_Band><LoRaWAN_RX2_Datarate>SF9BW500</LoRaWAN_RX2_Datarate>"
    "</Par_Gen>",
    "<Par_Gen><LoRaWAN_Mode>End Node</LoRaWAN_Mode><LoRaWAN_Activation_Method>Over-the-Air Activation [OTAA]"
    "</LoRaWAN_Activation_Method><LoRaWAN_Class>C</LoRaWAN_Class></Par_Gen>",
    "<Par_Gen><LoRaWAN_RF_Band>AS923</LoRaWAN_RF_Band></Par_Gen>",
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velloran;
    if (size == 0)
        return 0;
    const std::string_view parameters = Parameters[data[0] % Parameters.size()];
    std::error_code ignored;
    std::filesystem::remove(fuzz::workFolder() / "ParGen.xml", ignored);
    if (!parameters.empty())
        fuzz::writeInput("ParGen.xml", parameters);
    fuzz::writeInput("LoRaWAN_Gateway.xml", fuzz::asText(data + 1, size - 1));
    const auto banks = compiler::Compile_Banks(fuzz::workFolder());
    const auto checked = compiler::BankCompiler(fuzz::workFolder()).check();
    if (!checked) {
        fuzz::require(!banks && banks.error() == checked.error(), "an unreadable project does not compile");
        return 0;
    }
    fuzz::require(checked.value().empty() == banks.ok(), "check passes exactly what compiles");
    if (!banks) {
        fuzz::require(banks.error() == checked.value().front(), "compile refuses with check's first refusal");
        return 0;
    }
    fuzz::require(banks.value().bank1.size() == 2048, "bank 1 has 2048 bytes");
    fuzz::require(compiler::describeImage(banks.value().bank1).consistent, "bank 1 passes inspect's checks");
    fuzz::require(compiler::describeImage(banks.value().bank2).consistent, "bank 2 passes inspect's checks");
    return 0;
}
