#pragma once

#include "common/Failure.h"
#include "compiler/ParameterRecord.h"
#include "compiler/TLoRaWAN_Infos.h"
#include "compiler/TLoRaWAN_ParGenl.h"

#include <pugixml.hpp>

#include <optional>
#include <vector>

namespace velloran::compiler {

// Reads the elements of ParGen.xml under `root` into the parameter record, the LoRaWAN settings and
// the seven header fields of bank 2 it decides. Every value has its own default, so a null root
// (no document) compiles as a document without elements. Nothing here fails.
void readParameters(pugi::xml_node root, ParameterRecord& record, TLoRaWAN_ParGenl& settings,
                    TLoRaWAN_Infos& infos);

// What the packet forwarder would refuse in the configuration text built from `settings`, read from
// the document under `root`: each server text, then the US915 sub-band. Empty for every document the
// communication editor writes; a missing element reads as its default, which passes.
std::vector<Failure> refusedForwarderSettings(pugi::xml_node root, const TLoRaWAN_ParGenl& settings);

// The US915 sub-band of the document under `root` when the packet forwarder would refuse it; nothing
// for the other bands, which have no sub-band.
std::optional<Failure> refusedSubBand(pugi::xml_node root);

} // namespace velloran::compiler
