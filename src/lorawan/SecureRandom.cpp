#include "lorawan/SecureRandom.h"

#include "text/MessageCatalogue.h"

#include <string>
#ifdef _WIN32
#include <windows.h>
// after windows.h, which it needs
#include <bcrypt.h>
#include <cstdio>
#else
#include <cerrno>
#include <sys/random.h>
#include <system_error>
#endif

namespace velloran {

#ifdef _WIN32

Result<void> fillSecureRandom(std::span<std::uint8_t> bytes) {
    const NTSTATUS status = BCryptGenRandom(nullptr, bytes.data(), static_cast<ULONG>(bytes.size()),
                                            BCRYPT_USE_SYSTEM_PREFERRED_RNG);
    if (status >= 0)
        return {};
    char reason[40];
    std::snprintf(reason, sizeof reason, "BCryptGenRandom status 0x%08lX",
                  static_cast<unsigned long>(status));
    return Failure{msg::RandomSourceFailed, {std::string(reason)}};
}

#else

Result<void> fillSecureRandom(std::span<std::uint8_t> bytes) {
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        // a request of more than 256 bytes may return fewer, and a signal may interrupt it
        const ssize_t got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return Failure{msg::RandomSourceFailed,
                           {std::error_code(errno, std::generic_category()).message()}};
        filled += static_cast<std::size_t>(got);
    }
    return {};
}

#endif

} // namespace velloran
