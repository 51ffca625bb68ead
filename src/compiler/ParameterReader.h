#pragma once

#include "compiler/ParameterRecord.h"
#include "compiler/TLoRaWAN_Infos.h"
#include "compiler/TLoRaWAN_ParGenl.h"
#include "params/ParGenRecord.h"

#include <string>

namespace velloran::compiler {

// Turns the communication parameters, as ParGen.xml loads into the editor's record, into the bank 1
// record, the LoRaWAN settings and the seven header fields of bank 2 they decide. The record must
// have passed validation: its numbers are read as validation read them, and nothing here fails.
void readParameters(const ParGenRecord& parameters, ParameterRecord& record, TLoRaWAN_ParGenl& settings,
                    TLoRaWAN_Infos& infos);

// The gateway EUI the project names for the packet forwarder's gateway_ID, in upper case without
// the blanks around it; empty where it names none.
std::string gatewayEuiOf(const ParGenRecord& parameters);

} // namespace velloran::compiler
