#pragma once

#include "compiler/ParameterRecord.h"
#include "compiler/TLoRaWAN_Infos.h"
#include "compiler/TLoRaWAN_ParGenl.h"

#include <pugixml.hpp>

namespace velloran::compiler {

// Reads the elements of ParGen.xml under `root` into the parameter record, the LoRaWAN settings and
// the seven header fields of bank 2 it decides. Every value has its own default, so a null root
// (no document) compiles as a document without elements. Nothing here fails.
void readParameters(pugi::xml_node root, ParameterRecord& record, TLoRaWAN_ParGenl& settings,
                    TLoRaWAN_Infos& infos);

} // namespace velloran::compiler
