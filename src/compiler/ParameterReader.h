#pragma once

#include "compiler/ParameterRecord.h"
#include "compiler/TLoRaWAN_Infos.h"
#include "compiler/TLoRaWAN_ParGenl.h"
#include "params/ParGenRecord.h"

namespace velloran::compiler {

// Turns the communication parameters, as ParGen.xml loads into the editor's record, into the bank 1
// record, the LoRaWAN settings and the seven header fields of bank 2 they decide. The record must
// have passed validation: its numbers are read as validation read them, and nothing here fails.
void readParameters(const ParGenRecord& parameters, ParameterRecord& record, TLoRaWAN_ParGenl& settings,
                    TLoRaWAN_Infos& infos);

} // namespace velloran::compiler
