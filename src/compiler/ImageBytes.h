#pragma once

#include "compiler/ImageField.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace velloran::compiler {

// Field access in an image held as bytes; `base` is where the record holding the field starts.

inline void putUnsigned(std::string& image, std::size_t base, const ImageField& field, std::uint32_t value) {
    for (std::uint32_t i = 0; i < field.width; ++i)
        image[base + field.offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Copies at most the field's width; the bytes beyond what is given stay as they are.
inline void putBytes(std::string& image, std::size_t base, const ImageField& field, std::string_view bytes) {
    const std::size_t count = std::min<std::size_t>(bytes.size(), field.width);
    std::copy_n(bytes.begin(), count, image.begin() + static_cast<std::ptrdiff_t>(base + field.offset));
}

template <std::size_t N>
void putBytes(std::string& image, std::size_t base, const ImageField& field,
              const std::array<std::uint8_t, N>& bytes) {
    putBytes(image, base, field, std::string_view(reinterpret_cast<const char*>(bytes.data()), N));
}

inline std::uint32_t readUnsigned(std::string_view image, std::size_t base, const ImageField& field) {
    std::uint32_t value = 0;
    for (std::uint32_t i = field.width; i-- > 0;)
        value = (value << 8) | static_cast<unsigned char>(image[base + field.offset + i]);
    return value;
}

inline std::string_view fieldBytes(std::string_view image, std::size_t base, const ImageField& field) {
    return image.substr(base + field.offset, field.width);
}

} // namespace velloran::compiler
