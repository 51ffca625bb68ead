// Peak memory of reading the largest inputs a user can hand the program: CSV lists and documents just
// under the 64 MiB a file may have, in the shapes that cost the most memory per byte. Each case reads
// its file in a child process of its own, as `devices import` reads a list and every command reads a
// document, and the child's peak resident size is what the system reports for it, less that of a child
// that reads nothing; whether it read the file or refused it is printed beside. The goal: under 4 times
// the file size plus 64 MB.

#include "common/FileReading.h"
#include "common/Limits.h"
#include "common/XmlFile.h"
#include "lorawan/Csv.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

enum class Reader { Nothing, Csv, Xml };

struct Case {
    const char* name;
    Reader reader;
    std::string_view head;
    std::string_view unit; // repeated until the file is nearly as large as a file may be
    std::string_view tail;
};

constexpr Case Cases[] = {
    {"CSV rows of one byte", Reader::Csv, "A\n", "x\n", ""},
    {"CSV rows of 64 fields, one of them filled", Reader::Csv,
     "A;B;C;D;E;F;G;H;I;J;K;L;M;N;O;P;Q;R;S;T;U;V;W;X;Y;Z;a;b;c;d;e;f;g;h;i;j;k;l;m;n;o;p;q;r;s;t;u;v;w;x;y;"
     "z;0;1;"
     "2;3;4;5;6;7;8;9;+;/\n",
     ";;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;;x\n", ""},
    {"CSV rule rows", Reader::Csv,
     "DeviceEUI;Direction;Enable;Port;StartTest;LenTest;HexTest;ValueTest;StartBit;NumberBits;PositionBit;"
     "Mnemonic;OnChange;OnCommand;OnTimer;Time\n",
     "70B3D57ED0000001;UpLink;Y;8;;;;;0;16;40;level;;;;\n", ""},
    {"CSV header of one-byte columns", Reader::Csv, "", "a;", "\n"},
    {"CSV quoted fields", Reader::Csv, "A;B\n", "\"x\"\"y\";\"\"\n", ""},
    {"XML rules, as a project's document holds them", Reader::Xml,
     "<LoRaWAN_Gateway><LoRaWAN_Devices_List><LoRaWAN_Device><LoRaWAN_Rules><LoRaWAN_UpLink_Rules>",
     "\t\t\t\t\t<Rule Enable=\"Y\" Port=\"2\" StartTest=\"0\" LenTest=\"2\" HexTest=\"Y\" ValueTest=\"01a2\" "
     "StartBit=\"2\" NumberBits=\"4\" PositionBit=\"10\" Mnemonic=\"temperature\" />\n",
     "</LoRaWAN_UpLink_Rules></LoRaWAN_Rules></LoRaWAN_Device></LoRaWAN_Devices_List></LoRaWAN_Gateway>"},
    {"XML flood of empty elements", Reader::Xml, "<r>", "<a/>", "</r>"},
    {"XML elements with attributes", Reader::Xml, "<r>", "<a b=\"\" c=\"\" d=\"\"/>", "</r>"},
    {"XML comments", Reader::Xml, "<r>", "<!---->", "</r>"},
};

void writeCase(const Case& c, const fs::path& file) {
    std::ofstream out(file, std::ios::binary);
    out << c.head;
    const std::size_t room = velloran::MaxDocumentBytes - c.head.size() - c.tail.size();
    const std::string block = [&] {
        std::string units;
        while (units.size() + c.unit.size() <= 1 << 20)
            units += c.unit;
        return units;
    }();
    std::size_t written = 0;
    for (; written + block.size() <= room; written += block.size())
        out << block;
    for (; written + c.unit.size() <= room; written += c.unit.size())
        out << c.unit;
    out << c.tail;
}

// Reads the file as the program does; true when it was read, false when it was refused.
bool readAs(Reader reader, const fs::path& file) {
    if (reader == Reader::Csv) {
        const auto bytes = velloran::readWholeFile(file);
        return bytes && velloran::readCsv(bytes.value(), file.string()).ok();
    }
    if (reader == Reader::Xml)
        return !velloran::loadXmlFile(file).parseError;
    return true;
}

struct ChildRead {
    long long peakBytes;
    bool read;
};

// What a child that reads the file took at its peak, and whether it read it.
ChildRead readInChild(Reader reader, const fs::path& file) {
    const pid_t child = fork();
    if (child == 0)
        _exit(readAs(reader, file) ? 0 : 1);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    return {static_cast<long long>(usage.ru_maxrss) * 1024, WIFEXITED(status) && WEXITSTATUS(status) == 0};
}

} // namespace

int main() {
    const fs::path folder = fs::temp_directory_path() / ("velloran-memory-bench-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const fs::path file = folder / "input";
    const long long baseline = readInChild(Reader::Nothing, file).peakBytes;
    constexpr double MB = 1 << 20;
    std::printf("%-45s %9s %9s %9s  %s\n", "case", "file MB", "peak MB", "goal MB", "outcome");
    bool allWithin = true;
    for (const Case& c : Cases) {
        writeCase(c, file);
        const auto size = static_cast<double>(fs::file_size(file));
        const ChildRead child = readInChild(c.reader, file);
        const double peak = static_cast<double>(child.peakBytes - baseline);
        const double goal = 4 * size + 64 * MB;
        allWithin = allWithin && peak < goal;
        std::printf("%-45s %9.1f %9.1f %9.1f  %s%s\n", c.name, size / MB, peak / MB, goal / MB,
                    child.read ? "read" : "refused", peak < goal ? "" : ", over the goal");
    }
    fs::remove_all(folder);
    return allWithin ? 0 : 1;
}
