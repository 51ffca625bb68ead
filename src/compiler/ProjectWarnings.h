#pragma once

#include "common/Failure.h"
#include "params/ParGenRecord.h"

#include <filesystem>
#include <vector>

namespace velloran::compiler {

// What compiles but may not work as the installer expects, by the document that can mend it. Warnings
// never stop a compilation.
struct ProjectWarnings {
    std::vector<Failure> parameters;   // about ParGen.xml
    std::vector<Failure> gatewayRules; // about LoRaWAN_Gateway.xml

    // Both lists, the parameters' first.
    std::vector<Failure> all() const;
};

// What the packet forwarder of a converter in gateway mode is given but cannot use as meant: the
// default network server on a port it does not take, AS923 with a private network (it runs as a public
// one), no gateway EUI (the band's fixed one, which every such converter shares) and a gateway EUI that
// another project of the workspace names too. The other projects are the folders beside `projectDir`;
// one whose ParGen.xml cannot be read is passed over. In end-node mode the converter is a device and
// these settings are not the user's: no warning.
std::vector<Failure> parameterWarnings(const ParGenRecord& parameters,
                                       const std::filesystem::path& projectDir);

} // namespace velloran::compiler
