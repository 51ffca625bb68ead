#include "compiler/ImageDescription.h"

#include "Documents.h"
#include "cli/Commands.h"
#include "compiler/Bank1Layout.h"
#include "compiler/Banks.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace velloran::compiler {
namespace {

CompiledBanks oneDeviceImages() {
    auto banks = Compile_Banks(VELLORAN_TEST_DATA "/one-device");
    EXPECT_TRUE(banks.ok());
    return banks.ok() ? banks.value() : CompiledBanks{};
}

void expectLines(const std::string& text, std::initializer_list<std::string_view> lines) {
    for (std::string_view line : lines)
        EXPECT_NE(text.find("\n" + std::string(line) + "\n"), std::string::npos) << "no line: " << line;
}

TEST(ImageDescription, Bank1ShowsEveryNamedFieldAndPassesItsChecks) {
    const ImageDescription description = describeImage(oneDeviceImages().bank1);
    EXPECT_TRUE(description.consistent) << description.text;
    expectLines(description.text,
                {"  0x0028  ethernet_ip            192.168.0.10", "  0x0190  modbus_baud_rate       115200",
                 "  0x066C  format_version         \"1.002\"", "  0x0674  bank2_load_address     0x00080000",
                 "Checks: all passed"});
    for (const ImageField& field : Bank1Layout) {
        if (field.kind != FieldKind::Reserved) {
            EXPECT_NE(description.text.find(std::string(field.name)), std::string::npos) << field.name;
        }
    }
}

TEST(ImageDescription, Bank1WithAChangedByteFailsItsChecksum) {
    std::string bank1 = oneDeviceImages().bank1;
    bank1[0x514] = 'X';
    const ImageDescription description = describeImage(bank1);
    EXPECT_FALSE(description.consistent);
    EXPECT_NE(description.text.find("the checksum does not match"), std::string::npos) << description.text;
}

TEST(ImageDescription, Bank2ShowsDevicesRulesTestBytesAndText) {
    const ImageDescription description = describeImage(oneDeviceImages().bank2);
    EXPECT_TRUE(description.consistent) << description.text;
    expectLines(description.text,
                {"  0x000C  Address_RuleList       0x000825A4", "  0x0014  opzioni_funzionamento  0x00001111",
                 "Device 1 at 0x0024", "  0x0024  DevEUI                 70B3D57ED0001234",
                 "  0x0034  DevNAME                \"Boiler room\"",
                 "  0x0044  NwkSKey                000102030405060708090A0B0C0D0E0F",
                 "  0x0074  DevADDR                26011BDA",
                 "  0x0078  options                0x00000022 (class C, compiled)", "Rule 1 at 0x25A4",
                 "  0x25BA  options                0x0000 (uplink)", "  0x25D4  test bytes             01 02",
                 "  0x25D2  options                0x000B (downlink, on change, on command)",
                 "  0x25D6  test bytes             none", "    \"gateway_conf\": {", "Checks: all passed"});
}

TEST(ImageDescription, Bank2WithWrongAddressesOrSizeFailsWithoutReadingOutside) {
    const std::string bank2 = oneDeviceImages().bank2;
    std::string movedTest = bank2;
    movedTest[0x25AC] = static_cast<char>(movedTest[0x25AC] + 1);
    std::string noZero = bank2;
    noZero.back() = 'x';
    for (const std::string& image : {movedTest, noZero, bank2.substr(0, 5000), bank2.substr(0, 20),
                                     bank2 + '\0', std::string(9000, '\xFF')}) {
        const ImageDescription description = describeImage(image);
        EXPECT_FALSE(description.consistent) << description.text;
    }
}

TEST(InspectCommand, PrintsTheDescriptionAndExitsOneWhenAChecksFails) {
    const test::TempDir dir;
    std::string bank1 = oneDeviceImages().bank1;
    const auto good = dir.write("bank1.bin", bank1);
    bank1[0] = 1;
    const auto bad = dir.write("bad.bin", bank1);
    std::ostringstream out, err;
    EXPECT_EQ(cli::runInspect({good.string()}, out, err), 0);
    EXPECT_TRUE(out.str().starts_with("Bank 1: parameter record, 2048 bytes\n"));
    EXPECT_EQ(cli::runInspect({bad.string()}, out, err), 1);
    EXPECT_EQ(cli::runInspect({(dir.path() / "missing.bin").string()}, out, err), 2);
    EXPECT_NE(err.str().find("missing.bin"), std::string::npos);
}

TEST(InspectCommand, AFileWhoseSizeFitsNeitherImageIsSaidSoUndecoded) {
    const test::TempDir dir;
    for (const std::size_t size :
         {std::size_t{100}, std::size_t{2049}, std::size_t{9637}, std::size_t{524289}}) {
        const auto file = dir.write("image.bin", std::string(size, '\0'));
        std::ostringstream out, err;
        EXPECT_EQ(cli::runInspect({file.string()}, out, err), 1);
        EXPECT_EQ(out.str(),
                  "Checks: 1 failed\n  " + std::to_string(size) +
                      " bytes fit neither image: bank 1 has 2048 bytes, bank 2 from 9638 to 524288\n");
    }
}

} // namespace
} // namespace velloran::compiler
