// Stands in for the updater in the update window's tests. It writes its process id to updater-pid,
// reads the job beside itself (it is started as <folder>/Ethernet_Update) and copies it to
// updater-ran.xml, which shows that it ran and
// what it read. While a file "hold" lies beside it, it keeps running, at most 30 s; at its end it
// writes "updater-ended". It prints what it did, and exits with the number in a file "exit-status"
// beside it, 0 without one.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>
#include <unistd.h>

int main(int, char** argv) {
    namespace fs = std::filesystem;
    using namespace std::chrono_literals;
    const fs::path folder = fs::path(argv[0]).parent_path();
    std::ofstream(folder / "updater-pid") << getpid() << '\n';
    std::ostringstream job;
    job << std::ifstream(folder / "Ethernet_Update.xml", std::ios::binary).rdbuf();
    std::ofstream(folder / "updater-ran.xml", std::ios::binary) << job.str();
    const auto start = std::chrono::steady_clock::now();
    while (fs::exists(folder / "hold") && std::chrono::steady_clock::now() - start < 30s)
        std::this_thread::sleep_for(20ms);
    std::ofstream(folder / "updater-ended") << "ended\n";
    std::cout << "job read: " << job.str().size() << " bytes\nupdate done" << std::endl;
    int status = 0;
    std::ifstream(folder / "exit-status") >> status;
    return status;
}
