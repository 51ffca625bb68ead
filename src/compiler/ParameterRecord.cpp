#include "compiler/ParameterRecord.h"

#include "compiler/ImageBytes.h"

#include <numeric>

namespace velloran::compiler {
namespace {

// Ipv4 initial values are octets A.B.C.D as 0xAABBCCDD; the image holds them in that written order.
std::uint32_t writtenOrder(std::uint32_t octets) {
    return (octets >> 24) | ((octets >> 8) & 0xFF00) | ((octets << 8) & 0xFF0000) | (octets << 24);
}

} // namespace

ParameterRecord::ParameterRecord() : bytes_(Bank1Size, '\0') {
    for (const ImageField& field : Bank1Layout) {
        if (field.initial == 0)
            continue;
        if (field.kind == FieldKind::Bytes)
            bytes_.replace(field.offset, field.width, field.width, static_cast<char>(field.initial));
        else if (field.kind == FieldKind::Ipv4)
            putOctets(field, field.initial);
        else
            put(field, field.initial);
    }
}

void ParameterRecord::put(const ImageField& field, std::uint32_t value) {
    putUnsigned(bytes_, 0, field, value);
}

void ParameterRecord::putOctets(const ImageField& field, std::uint32_t octets) {
    putUnsigned(bytes_, 0, field, writtenOrder(octets));
}

void ParameterRecord::putBytes(const ImageField& field, std::string_view bytes) {
    compiler::putBytes(bytes_, 0, field, bytes);
}

void ParameterRecord::storeChecksum() {
    put(ChecksumField, bank1Checksum(bytes_));
}

std::uint32_t bank1Checksum(std::string_view image) {
    const std::string_view covered = image.substr(0, ChecksumField.offset);
    return std::accumulate(
        covered.begin(), covered.end(), std::uint32_t{0},
        [](std::uint32_t sum, char byte) { return sum + static_cast<unsigned char>(byte); });
}

} // namespace velloran::compiler
