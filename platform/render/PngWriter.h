#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/Image.h"

namespace engine {

// Encodes pictures as PNG files (8-bit RGBA, deflate through zlib).
class PngWriter {
public:
    // The whole file's bytes; empty for an empty picture or one whose pixel
    // buffer does not match its size.
    static std::vector<std::uint8_t> Encode(const Image& image);
    // Writes the file next to its place and renames it there, so a reader
    // never sees half a picture. False, with the reason in `error`, when it
    // could not be written.
    static bool Save(const Image& image, const std::string& path, std::string* error = nullptr);
};

}  // namespace engine
