#pragma once

namespace velloran::msg {

// Entries of the program's own texts for one writer per project, changes made elsewhere and kept file
// modes (2750-2799). The English texts stand in English.lng under the same numbers.
inline constexpr int ProjectBusyBy = 2750;     // project folder, program, process number, host
inline constexpr int ProjectBusy = 2751;       // project folder
inline constexpr int CannotLockProject = 2752; // project folder, the system's reason
inline constexpr int WriteReadOnly = 2753;     // file

} // namespace velloran::msg
