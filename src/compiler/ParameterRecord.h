#pragma once

#include "compiler/Bank1Layout.h"

#include <string>
#include <string_view>

namespace velloran::compiler {

// The 2048-byte bank 1 image under construction.
class ParameterRecord {
public:
    // Zero-filled, then the initial value of every field of the layout that has one.
    ParameterRecord();

    void put(const ImageField& field, std::uint32_t value);
    // Stores the octets A.B.C.D given as 0xAABBCCDD in written order.
    void putOctets(const ImageField& field, std::uint32_t octets);
    // Copies at most the field's width; the rest of the field stays as it is.
    void putBytes(const ImageField& field, std::string_view bytes);

    // Sums bytes 0..2043 into the checksum field; call it after the last change.
    void storeChecksum();

    const std::string& bytes() const { return bytes_; }

private:
    std::string bytes_;
};

// The checksum bank 1 carries: the sum of every byte before the checksum field, each 0..255.
std::uint32_t bank1Checksum(std::string_view image);

} // namespace velloran::compiler
