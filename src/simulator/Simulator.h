#pragma once

#include "simulator/ConverterImage.h"
#include "simulator/DataArea.h"
#include "simulator/ProjectNames.h"

#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace velloran::simulator {

// A frame from a device: its Device EUI (16 upper-case hexadecimal digits), port and payload bytes.
struct Uplink {
    std::string deviceEui;
    std::uint16_t port = 0;
    std::string payload;
};

// Why an uplink rule of the device did or did not copy bytes, in the order the checks run.
enum class RuleOutcome {
    Applied,
    Disabled,      // the image leaves the rule out
    OtherPort,     // the rule is for another port
    ShortForTest,  // the payload ends before the test value does
    TestDiffers,   // the payload's bytes at the test differ from the test value
    ShortForBytes, // the payload ends before the rule's bytes do
};

// One uplink rule of the device: a rule of the image (`rule`), or a disabled one of the document
// (`disabled`, its index in the device's DeviceName::disabledUplinks).
struct RuleVerdict {
    int rule = -1;
    int disabled = -1;
    RuleOutcome outcome = RuleOutcome::Applied;
};

struct RegisterChange {
    int index = 0;
    std::uint16_t before = 0;
    std::uint16_t after = 0;
};

struct UplinkResult {
    Uplink uplink;
    int device = -1;                   // index in the image, -1 when it holds no device of that EUI
    int disabledDevice = -1;           // index in ProjectNames::disabledDevices when the document disables it
    std::vector<RuleVerdict> verdicts; // every uplink rule of the device in its table's order
    std::vector<RegisterChange> registers; // by index
};

enum class DownlinkCause { Change, Command, Timer };

struct Downlink {
    int rule = 0; // index in the image
    DownlinkCause cause = DownlinkCause::Change;
    std::string payload; // the rule's bytes from its Start Byte, zeros before them
};

// The converter as this program models it (its firmware is not ours): an uplink applies, in order,
// every enabled uplink rule of its device on its port whose test passes, each copying Number Bytes
// from Start Byte of the payload to Position Byte of the data area. A downlink rule sends its bytes of
// the area when the PLC changes any of them (On Change), on command (On CMD) or on its timer.
class Simulator {
public:
    Simulator(ConverterImage image, ProjectNames names, ByteOrder order);

    UplinkResult applyUplink(const Uplink& uplink);
    // The PLC writes registers from `first`; the On Change downlinks that yields.
    std::vector<Downlink> writeRegisters(int first, std::span<const std::uint16_t> values);
    // The On CMD downlinks of the device's rules on `port`.
    std::vector<Downlink> command(int device, std::uint16_t port) const;
    // Time goes on by `ms`: the On Timer downlinks whose time came, each rule once however many of its
    // periods passed; a rule of 0 ms has no cycle and never sends.
    std::vector<Downlink> advanceTime(std::uint64_t ms);

    int deviceOf(const std::string& eui) const;
    const ConverterImage& image() const { return image_; }
    const ProjectNames& names() const { return names_; }
    const DataArea& area() const { return area_; }
    void clearArea() { area_.clear(); }

private:
    struct Entry {
        int row;
        RuleVerdict verdict;
    };
    void indexRules();
    RuleOutcome outcomeOf(const ImageRule& rule, const Uplink& uplink) const;
    void copyBytes(const ImageRule& rule, const std::string& payload, std::vector<std::uint8_t>& before,
                   std::vector<bool>& touched);
    Downlink downlinkOf(int rule, DownlinkCause cause) const;

    ConverterImage image_;
    ProjectNames names_;
    DataArea area_;
    std::unordered_map<std::string, int> deviceByEui_;
    std::vector<std::vector<Entry>> uplinksByDevice_; // every uplink rule of each device, by row
    std::vector<int> downlinks_;
    std::uint64_t now_ = 0;                // ms
    std::vector<std::uint64_t> nextTimer_; // per entry of downlinks_, ms
};

} // namespace velloran::simulator
