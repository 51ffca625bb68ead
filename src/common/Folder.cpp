#include "common/Folder.h"

#include "common/FileSystemCalls.h"

namespace velloran::files {

// Without folder handles (Windows) there is nothing to close.
Folder::~Folder() {
    if (fd_ >= 0)
        closeFile(fd_);
}

} // namespace velloran::files
