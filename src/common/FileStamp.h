#pragma once

#include <cstdint>
#include <filesystem>

namespace velloran {

// What a window loaded from a file, to tell when it saves whether the file changed on disk meanwhile
// (an import, another window, another program): whether it was there, its size and a hash of its
// bytes. A file rewritten with the same bytes has not changed.
struct FileStamp {
    bool present = false;
    bool readable = false;
    std::uintmax_t size = 0;
    std::uint64_t hash = 0;

    static FileStamp of(const std::filesystem::path& file);

    bool operator==(const FileStamp&) const = default;
};

// What the user chose when a window's file changed on disk since the window read it. Going back,
// which loses nothing, is the default.
enum class ChangedFileChoice { GoBack, Reload, Overwrite };

} // namespace velloran
