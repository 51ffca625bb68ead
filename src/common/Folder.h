#pragma once

#include <filesystem>
#include <string>
#include <utility>

namespace velloran::files {

// A folder opened once: every name below it is taken relative to it, so that a folder swapped for a
// link meanwhile never redirects a write. Where the system has no folder handles, its path stands in.
class Folder {
public:
    Folder() = default;
    Folder(int fd, std::filesystem::path path) : fd_(fd), path_(std::move(path)) {}
    Folder(Folder&& other) noexcept : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}
    Folder& operator=(Folder&&) = delete;
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    ~Folder();

    int fd() const { return fd_; }
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    int fd_ = -1;
    std::filesystem::path path_;
};

} // namespace velloran::files
