#pragma once

#include "lorawan/DeviceAddressRange.h"
#include "lorawan/GatewayRecords.h"

#include <vector>

namespace velloran {

// What giving addresses to devices activated over the air did.
struct DeviceAddressAssignment {
    int assigned = 0;
    std::vector<int> leftWithout; // devices (indices from 0) for which the range had no free address
};

// A device activated over the air whose Device Address is blank.
bool needsDeviceAddress(const TDeviceLoRa& device);

// Gives every device the document saves that is activated over the air and has a blank Device Address
// the lowest free address of `range`, in list order. Free means held by no saved device, whatever its
// activation; an address a device holds is never changed. The range's first address (NwkAddr 0) is
// never handed out: for NetID 000000 it is 00000000, which reads as no address at all.
// The lowest free address rather than one derived from the Device EUI: the addresses then follow from
// the list alone, so the same sheet imported into the same project gets the same addresses; they read
// and check easily (00000001, 00000002, ...); and a range as small as type 7's is used to its end,
// where hashing would collide long before.
DeviceAddressAssignment assignDeviceAddresses(DeviceList& devices, const DeviceAddressRange& range);

// The refusal of device `index` (from 0), for which `range` had no free address.
Failure noFreeAddress(int index, const DeviceAddressRange& range);

} // namespace velloran
