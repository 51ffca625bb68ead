#include "simulator/ModbusSlave.h"

#include "text/MessageCatalogue.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <modbus.h>
#include <netinet/in.h>
#include <set>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>

namespace velloran::simulator {

struct ModbusSlave::Connection {
    modbus_t* context = nullptr;
    modbus_mapping_t* mapping = nullptr;
    int listener = -1;     // TCP: the listening socket; RTU: -1
    std::set<int> clients; // TCP: the masters' sockets; RTU: the line

    ~Connection() {
        for (int client : clients)
            listener >= 0 ? static_cast<void>(close(client)) : modbus_close(context);
        if (listener >= 0)
            close(listener);
        if (mapping)
            modbus_mapping_free(mapping);
        if (context)
            modbus_free(context);
    }
};

namespace {

constexpr int Registers = DataArea::Registers;
constexpr int TimerStepMs = 100;

// Function codes whose request writes holding registers, with where the address and count stand
// after the function code.
constexpr int WriteSingleRegister = 0x06;
constexpr int WriteMultipleRegisters = 0x10;
constexpr int WriteAndReadRegisters = 0x17;

int word(const std::uint8_t* bytes) {
    return (bytes[0] << 8) | bytes[1];
}

Failure cannotOpen(const std::string& where) {
    return Failure{msg::ServeCannotOpen, {where, std::string(modbus_strerror(errno))}};
}

} // namespace

ModbusSlave::ModbusSlave(Simulator& simulator, const ImageModbus& settings)
    : simulator_(simulator), settings_(settings), connection_(std::make_unique<Connection>()) {}

ModbusSlave::~ModbusSlave() = default;

Result<void> ModbusSlave::listenTcp(const std::string& host, int port) {
    const std::string where = host + ":" + std::to_string(port);
    Connection& connection = *connection_;
    connection.context = modbus_new_tcp(host.c_str(), port);
    if (!connection.context)
        return cannotOpen(where);
    connection.listener = modbus_tcp_listen(connection.context, 8);
    if (connection.listener < 0)
        return cannotOpen(where);
    sockaddr_in bound{};
    socklen_t length = sizeof bound;
    getsockname(connection.listener, reinterpret_cast<sockaddr*>(&bound), &length);
    port_ = ntohs(bound.sin_port);
    return {};
}

Result<void> ModbusSlave::openRtu(const std::string& device) {
    Connection& connection = *connection_;
    connection.context =
        modbus_new_rtu(device.c_str(), settings_.baudRate, settings_.parity, 8, settings_.stopBits);
    if (!connection.context || modbus_set_slave(connection.context, settings_.slaveId) != 0 ||
        modbus_connect(connection.context) != 0)
        return cannotOpen(device);
    connection.clients.insert(modbus_get_socket(connection.context));
    return {};
}

void ModbusSlave::refresh() {
    Connection& connection = *connection_;
    if (!connection.mapping)
        connection.mapping = modbus_mapping_new(0, 0, Registers, settings_.inputRegisters ? Registers : 0);
    for (int index = 0; index < Registers; ++index) {
        const std::uint16_t value = simulator_.area().registerValue(index);
        connection.mapping->tab_registers[index] = value;
        if (settings_.inputRegisters)
            connection.mapping->tab_input_registers[index] = value;
    }
}

void ModbusSlave::answer(int socket, const Events& events) {
    Connection& connection = *connection_;
    if (connection.listener >= 0)
        modbus_set_socket(connection.context, socket);
    std::uint8_t query[MODBUS_MAX_ADU_LENGTH];
    const int length = modbus_receive(connection.context, query);
    if (length < 0 && connection.listener >= 0) {
        close(socket);
        connection.clients.erase(socket);
    }
    if (length <= 0)
        return;
    modbus_reply(connection.context, query, length, connection.mapping);
    const int offset = modbus_get_header_length(connection.context);
    const int function = query[offset];
    if (function != WriteSingleRegister && function != WriteMultipleRegisters &&
        function != WriteAndReadRegisters)
        return;
    const std::uint8_t* request = query + offset + 1 + (function == WriteAndReadRegisters ? 4 : 0);
    const int first = word(request);
    const int count = function == WriteSingleRegister ? 1 : word(request + 2);
    const int most =
        function == WriteAndReadRegisters ? MODBUS_MAX_WR_WRITE_REGISTERS : MODBUS_MAX_WRITE_REGISTERS;
    if (count < 1 || count > most || first + count > Registers)
        return; // refused by the reply with an exception
    const std::vector<std::uint16_t> values(connection.mapping->tab_registers + first,
                                            connection.mapping->tab_registers + first + count);
    const std::vector<Downlink> downlinks = simulator_.writeRegisters(first, values);
    refresh();
    events.written(first, first + count - 1);
    events.downlinks(downlinks);
}

// False at the input's end.
bool ModbusSlave::readInput(int fd, std::string& pending, const Events& events) {
    char buffer[4096];
    const ssize_t count = read(fd, buffer, sizeof buffer);
    if (count <= 0)
        return count < 0 && errno == EINTR;
    pending.append(buffer, static_cast<std::size_t>(count));
    for (std::size_t end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
        events.line(std::string_view(pending).substr(0, end));
        pending.erase(0, end + 1);
    }
    refresh();
    return true;
}

void ModbusSlave::serve(int inputFd, const Events& events, const volatile std::sig_atomic_t& stop) {
    Connection& connection = *connection_;
    refresh();
    std::string pending;
    auto last = std::chrono::steady_clock::now();
    while (!stop) {
        fd_set readable;
        FD_ZERO(&readable);
        int highest = std::max(inputFd, connection.listener);
        if (inputFd >= 0)
            FD_SET(inputFd, &readable);
        if (connection.listener >= 0)
            FD_SET(connection.listener, &readable);
        for (int client : connection.clients) {
            FD_SET(client, &readable);
            highest = std::max(highest, client);
        }
        timeval timeout{0, TimerStepMs * 1000};
        const int ready = select(highest + 1, &readable, nullptr, nullptr, &timeout);
        if (ready > 0 && connection.listener >= 0 && FD_ISSET(connection.listener, &readable)) {
            int listener = connection.listener;
            if (const int client = modbus_tcp_accept(connection.context, &listener); client >= 0)
                connection.clients.insert(client);
        }
        for (const int client : std::set<int>(connection.clients)) {
            if (ready > 0 && FD_ISSET(client, &readable))
                answer(client, events);
        }
        if (ready > 0 && inputFd >= 0 && FD_ISSET(inputFd, &readable) && !readInput(inputFd, pending, events))
            inputFd = -1;
        const auto now = std::chrono::steady_clock::now();
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - last);
        if (elapsed.count() >= TimerStepMs) {
            last += elapsed;
            if (const auto downlinks = simulator_.advanceTime(static_cast<std::uint64_t>(elapsed.count()));
                !downlinks.empty())
                events.downlinks(downlinks);
        }
    }
}

} // namespace velloran::simulator
