#include "common/AtomicFile.h"

#include "common/MessageNumbers.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace velloran {
namespace {

Failure cannotWrite(const std::filesystem::path& path, const std::string& reason) {
    return Failure{msg::CannotWrite, {path.string(), reason}};
}

bool syncToDisk(std::FILE* file) {
#ifdef _WIN32
    return _commit(_fileno(file)) == 0;
#else
    return ::fsync(fileno(file)) == 0;
#endif
}

std::filesystem::path temporaryPathFor(const std::filesystem::path& path) {
    auto temp = path;
    temp += ".tmp~";
    return temp;
}

Result<void> writeTemporary(const std::filesystem::path& temp, const std::filesystem::path& target,
                            std::string_view bytes) {
    std::FILE* file = std::fopen(temp.string().c_str(), "wb");
    if (!file)
        return cannotWrite(target, std::strerror(errno));
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const int writeErrno = errno;
    // on the disk before the rename, so that a power cut cannot leave an empty file in its place
    const bool flushed = std::fflush(file) == 0 && syncToDisk(file);
    const bool closed = std::fclose(file) == 0;
    if (!written || !flushed || !closed) {
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        return cannotWrite(target, std::strerror(written ? errno : writeErrno));
    }
    return {};
}

} // namespace

Result<void> writeFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
    return writeFilesAtomically({{path, bytes}});
}

Result<void> writeFilesAtomically(const std::vector<FileContent>& files) {
    std::vector<std::filesystem::path> temps;
    auto discardTemps = [&temps] {
        std::error_code ignored;
        for (const auto& temp : temps)
            std::filesystem::remove(temp, ignored);
    };
    for (const auto& file : files) {
        temps.push_back(temporaryPathFor(file.path));
        if (auto written = writeTemporary(temps.back(), file.path, file.bytes); !written) {
            temps.pop_back();
            discardTemps();
            return written;
        }
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        std::error_code error;
        std::filesystem::rename(temps[i], files[i].path, error);
        if (error) {
            discardTemps();
            return cannotWrite(files[i].path, error.message());
        }
    }
    return {};
}

Result<std::string> readWholeFile(const std::filesystem::path& path) {
    const Failure cannotRead{msg::CannotRead, {path.string()}};
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    std::ifstream in(path, std::ios::binary);
    if (error || !std::filesystem::is_regular_file(path, error) || !in)
        return cannotRead;
    std::string bytes(size, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    if (in.bad() || static_cast<std::uintmax_t>(in.gcount()) != size)
        return cannotRead;
    return bytes;
}

} // namespace velloran
