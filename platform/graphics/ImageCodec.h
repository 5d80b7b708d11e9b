#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/graphics/Image.h"

namespace engine {

// Pictures to and from files, through SDL2_image: PNG written and read, JPEG
// read. Decoded pictures are 8-bit RGBA with rows from the top, whatever the
// file held (grey, palette, RGB).
class ImageCodec {
public:
    // The PNG file's bytes; empty for an empty picture or one whose pixel
    // buffer does not match its size.
    static std::vector<std::uint8_t> EncodePng(const Image& image);
    // Writes the file next to its place and renames it there, so a reader
    // never sees half a picture. False, with the reason in `error`, when it
    // could not be written.
    static bool SavePng(const Image& image, const std::string& path, std::string* error = nullptr);
    // Writes bytes the same way (a .part file renamed into place).
    static bool SaveBytes(std::span<const std::uint8_t> bytes, const std::string& path, std::string* error = nullptr);

    // A PNG or JPEG picture from its bytes or its file; nothing, with the
    // reason in `error`, when it cannot be decoded.
    static std::optional<Image> Decode(std::span<const std::uint8_t> bytes, std::string* error = nullptr);
    static std::optional<Image> Load(const std::string& path, std::string* error = nullptr);
    // The width and height a PNG file's header gives, without decoding it.
    // Nothing with `error` empty for a file that is no PNG (a JPEG, say);
    // nothing with the reason in `error` for a PNG that cannot be read or
    // whose header is broken.
    static std::optional<std::pair<int, int>> PngSize(const std::string& path, std::string* error = nullptr);
};

}  // namespace engine
