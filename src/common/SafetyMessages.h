#pragma once

namespace velloran::msg {

// Entries of the program's own texts for one writer per project, changes made elsewhere and kept file
// modes (2750-2799). The English texts stand in English.lng under the same numbers.
inline constexpr int ProjectBusyBy = 2750;     // project folder, program, process number, host
inline constexpr int ProjectBusy = 2751;       // project folder
inline constexpr int CannotLockProject = 2752; // project folder, the system's reason
inline constexpr int WriteReadOnly = 2753;     // file
// 2754 is the lists' (a zero byte in a CSV cell)
inline constexpr int WriteOverProjectFile = 2755;    // file
inline constexpr int ImageNotAccepted = 2756;        // image
inline constexpr int SentFileNotRegular = 2757;      // file
inline constexpr int SentFileTooLarge = 2758;        // file, its size, the most sent
inline constexpr int ImagesOlderThanDocument = 2759; // image, document
inline constexpr int PathNotForJob = 2760;           // path
// a window's file changed on disk since the window read it: the question and its three buttons
inline constexpr int FileChangedElsewhere = 2761; // file
inline constexpr int ChangedFileReload = 2762;
inline constexpr int ChangedFileOverwrite = 2763;
inline constexpr int ChangedFileGoBack = 2764;
inline constexpr int ChangedFileQuestion = 2765;
inline constexpr int OutOfMemory = 2766;

} // namespace velloran::msg
