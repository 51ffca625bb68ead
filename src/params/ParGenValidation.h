#pragma once

#include "common/Failure.h"
#include "params/ParGenRecord.h"

#include <optional>
#include <vector>

namespace velloran {

// The checks made before ParGen.xml is written, in their fixed order; the first failure is the one
// the user is shown. Numbers are read as the integer conversion of the documents reads them, text
// that is not a number counting as -1.
std::optional<Failure> Controllo_Dati(const ParGenRecord& record);

// Every failing check, in the same order, for reports that list them all.
std::vector<Failure> allCheckFailures(const ParGenRecord& record);

} // namespace velloran
