#pragma once

#include "common/Result.h"
#include "simulator/ConverterImage.h"
#include "simulator/Simulator.h"

#include <csignal>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velloran::simulator {

// The virtual converter's Modbus side: a slave over the simulator's data area, on TCP or on a serial
// line. The master reads the area as input registers when the project says so, else as holding
// registers; it writes holding registers, and each write goes into the area, where it may yield On
// Change downlinks.
class ModbusSlave {
public:
    struct Events {
        std::function<void(std::string_view line)> line;  // a line of the input
        std::function<void(int first, int last)> written; // registers the master wrote
        std::function<void(const std::vector<Downlink>& downlinks)> downlinks;
    };

    ModbusSlave(Simulator& simulator, const ImageModbus& settings);
    ~ModbusSlave();
    ModbusSlave(const ModbusSlave&) = delete;
    ModbusSlave& operator=(const ModbusSlave&) = delete;

    // Listens on an IPv4 address; port 0 takes a free port, which port() then names.
    Result<void> listenTcp(const std::string& host, int port);
    // Opens a serial line with the project's baud rate, parity and stop bits.
    Result<void> openRtu(const std::string& device);
    int port() const { return port_; }

    // The area's registers as the master sees them; call after uplinks.
    void refresh();
    // Answers the master, hands each line of `inputFd` (until its end; -1 for none) to `events.line`,
    // and lets the downlink timers run, until `stop` is set (by a signal handler).
    void serve(int inputFd, const Events& events, const volatile std::sig_atomic_t& stop);

private:
    struct Connection;
    void answer(int socket, const Events& events);
    bool readInput(int fd, std::string& pending, const Events& events);

    Simulator& simulator_;
    ImageModbus settings_;
    std::unique_ptr<Connection> connection_;
    int port_ = 0;
};

} // namespace velloran::simulator
