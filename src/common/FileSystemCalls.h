#pragma once

#include "common/Folder.h"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

// The system calls the saves and reads are made of, one source file per platform
// (FileSystemCallsPosix.cpp, FileSystemCallsWindows.cpp). Names are taken relative to a Folder.
namespace velloran::files {

enum class FileKind { Missing, RegularFile, Folder, Link, Other };

struct EntryInfo {
    FileKind kind = FileKind::Missing;
    unsigned mode = 0; // the permission bits
    std::uintmax_t size = 0;
    long long owner = -1;
    long long group = -1;
    std::uintmax_t device = 0; // with `inode`, which entry this is
    std::uintmax_t inode = 0;
};

inline std::error_code lastError() {
    return {errno, std::generic_category()};
}

// The folder the caller names, links on its way followed as the user set them up.
std::optional<Folder> openFolder(const std::filesystem::path& path, std::error_code& error);
// A folder inside `parent`, never through a link: a folder swapped for one is refused.
std::optional<Folder> openFolderIn(const Folder& parent, const std::string& name, std::error_code& error);

// A new file, created exclusively so that nothing planted under its name is followed; -1 on failure.
int createFileIn(const Folder& folder, const std::string& name);
int openFileIn(const Folder& folder, const std::string& name);
int openForReading(const std::filesystem::path& path);

std::error_code describeOpen(int fd, EntryInfo& info);
// What stands under `name`, a link itself rather than where it points; Missing when nothing does.
std::error_code describeIn(const Folder& folder, const std::string& name, EntryInfo& info);
std::error_code describeFolder(const Folder& folder, EntryInfo& info);
bool sameEntry(const EntryInfo& first, const EntryInfo& second);

std::error_code makeFolderIn(const Folder& folder, const std::string& name);
std::error_code renameIn(const Folder& from, const std::string& fromName, const Folder& to,
                         const std::string& toName);
// The two names trade places in one step, where the system can do that.
std::error_code exchangeIn(const Folder& folder, const std::string& first, const std::string& second);
// Removes `name` and, for a folder, everything in it; a link is removed, never followed.
std::error_code removeIn(const Folder& folder, const std::string& name);
std::error_code linkIn(const Folder& from, const std::string& fromName, const Folder& to,
                       const std::string& toName);
std::error_code copyLinkIn(const Folder& from, const std::string& fromName, const Folder& to,
                           const std::string& toName);
std::vector<std::string> namesIn(const Folder& folder, std::error_code& error);

// The mode and owner of `like`.
void setMode(int fd, const EntryInfo& like);
// Never wider than `atMost`, nor than what the umask gave the fresh file.
void narrowMode(int fd, unsigned atMost);
void setFolderMode(const Folder& folder, const EntryInfo& like);
void narrowFolderMode(const Folder& folder, unsigned atMost);

long long writeSome(int fd, const char* data, std::size_t count);
long long readSome(int fd, char* data, std::size_t count);
int syncFile(int fd);
int closeFile(int fd);
// A rename reaches the disk with its folder.
void syncFolder(const Folder& folder);

// Whether a folder may be renamed over an empty one.
bool renameReplacesEmptyFolder();

} // namespace velloran::files
