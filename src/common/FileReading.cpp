#include "common/FileReading.h"

#include "common/FileDescriptor.h"
#include "common/FileSystemCalls.h"
#include "text/MessageCatalogue.h"

#include <system_error>

namespace velloran {

using namespace files;

namespace {

namespace fs = std::filesystem;

Failure cannotOpen(const fs::path& path, const std::error_code& error) {
    std::error_code ignored;
    if (fs::is_symlink(path, ignored) && !fs::exists(path, ignored))
        return Failure::unreadable(msg::ReadDanglingLink,
                                   {path.string(), fs::read_symlink(path, ignored).string()});
    // Windows does not open a folder as a file at all, and calls it a lack of permission
    if (fs::is_directory(path, ignored))
        return Failure::unreadable(msg::ReadFolder, {path.string()});
    return Failure::unreadable(msg::CannotReadBecause, {path.string(), error.message()});
}

} // namespace

bool somethingAt(const fs::path& path) {
    std::error_code error;
    const fs::file_status status = fs::symlink_status(path, error);
    // a folder that cannot be searched hides whether the file is there: it counts as there, unreadable
    return status.type() != fs::file_type::not_found;
}

Result<std::size_t> readWholeFileInto(const fs::path& path, std::uintmax_t maxBytes,
                                      const std::function<char*(std::size_t)>& buffer) {
    FileDescriptor fd(openForReading(path));
    if (fd.get() < 0)
        return cannotOpen(path, lastError());
    EntryInfo info;
    if (const auto error = describeOpen(fd.get(), info))
        return Failure::unreadable(msg::CannotReadBecause, {path.string(), error.message()});
    if (info.kind == FileKind::Folder)
        return Failure::unreadable(msg::ReadFolder, {path.string()});
    if (info.kind != FileKind::RegularFile)
        return Failure::unreadable(msg::ReadNotRegularFile, {path.string()});
    if (info.size > maxBytes)
        return Failure::unreadable(msg::FileTooLarge, {path.string(), static_cast<std::int64_t>(info.size),
                                                       static_cast<std::int64_t>(maxBytes)});
    const auto size = static_cast<std::size_t>(info.size);
    char* data = buffer(size);
    if (!data && size > 0)
        return Failure::unreadable(
            msg::CannotReadBecause,
            {path.string(), std::make_error_code(std::errc::not_enough_memory).message()});
    std::size_t done = 0;
    while (done < size) {
        const long long count = readSome(fd.get(), data + done, size - done);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return Failure::unreadable(msg::CannotReadBecause, {path.string(), lastError().message()});
        if (count == 0)
            break; // the file shrank while it was read: what is there is all there is
        done += static_cast<std::size_t>(count);
    }
    return done;
}

Result<std::string> readWholeFile(const fs::path& path, std::uintmax_t maxBytes) {
    std::string bytes;
    const auto read = readWholeFileInto(path, maxBytes, [&bytes](std::size_t size) {
        bytes.resize(size);
        return bytes.data();
    });
    if (!read)
        return read.error();
    bytes.resize(read.value());
    return bytes;
}

} // namespace velloran
