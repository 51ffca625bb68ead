#pragma once

#include "common/FileSystemCalls.h"

#include <system_error>
#include <utility>

namespace velloran::files {

// Closes the file when it goes out of scope, on every way out.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0)
            closeFile(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }
    // Closes now, for the close's own error, which a full disk may only report here.
    std::error_code close() {
        const int fd = std::exchange(fd_, -1);
        return closeFile(fd) == 0 ? std::error_code() : lastError();
    }

private:
    int fd_;
};

} // namespace velloran::files
