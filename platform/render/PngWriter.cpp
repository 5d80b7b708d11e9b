/*
 * Builds a PNG in memory and puts it on disk in one step. Encode lays the rows out with their
 * filter bytes, compresses them as one zlib stream and wraps the result in chunks; each failure
 * gives an empty vector. Save encodes before it opens a file, so a picture that cannot be encoded
 * leaves the disk untouched.
 */
#include "platform/render/PngWriter.h"

#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>

namespace engine {
namespace {

// PNG stores integers high byte first: 258 becomes 0, 0, 1, 2.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 24));
    out.push_back(static_cast<std::uint8_t>(v >> 16));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

void PutChunk(std::vector<std::uint8_t>& out, const char type[4], const std::uint8_t* data, std::size_t size) {
    PutU32(out, static_cast<std::uint32_t>(size));
    // The checksum covers the type and the data but not the length, so the start is marked after
    // the length is written.
    std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    if (size) out.insert(out.end(), data, data + size);
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, out.data() + start, static_cast<uInt>(out.size() - start));
    PutU32(out, static_cast<std::uint32_t>(crc));
}

}  // namespace

std::vector<std::uint8_t> PngWriter::Encode(const Image& image) {
    if (image.empty()) return {};
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * 4;
    // The row copies below rely on this; a shorter buffer would be read past its end.
    if (image.pixels.size() != rowBytes * static_cast<std::size_t>(image.height)) return {};

    // Each row is led by its filter type; 0 (none) suits the flat colours drawn here.
    std::vector<std::uint8_t> raw;
    // One extra byte per row: a 2 by 3 picture has 8-byte rows and takes 27 bytes.
    raw.reserve((rowBytes + 1) * static_cast<std::size_t>(image.height));
    for (int y = 0; y < image.height; ++y) {
        raw.push_back(0);
        const std::uint8_t* row = image.pixels.data() + rowBytes * static_cast<std::size_t>(y);
        raw.insert(raw.end(), row, row + rowBytes);
    }
    if (raw.size() > std::numeric_limits<uLong>::max()) return {};
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), Z_DEFAULT_COMPRESSION) !=
        Z_OK)
        return {};
    // compressBound gave the worst case and compress2 has since stored the real length; without
    // the trim, unused bytes would end up in IDAT.
    packed.resize(packedSize);

    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    PutU32(header, static_cast<std::uint32_t>(image.width));
    PutU32(header, static_cast<std::uint32_t>(image.height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter set, not interlaced
    PutChunk(out, "IHDR", header.data(), header.size());
    PutChunk(out, "IDAT", packed.data(), packed.size());
    PutChunk(out, "IEND", nullptr, 0);
    return out;
}

bool PngWriter::Save(const Image& image, const std::string& path, std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    std::vector<std::uint8_t> bytes = Encode(image);
    if (bytes.empty()) return fail("the picture is empty");
    const std::string temp = path + ".part";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return fail("could not write " + temp + ": " + std::strerror(errno));
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Kept now because fclose and remove can change errno.
    int savedErrno = errno;
    // fclose comes first in the test so that it runs even after a failed write. It also flushes
    // buffered bytes, so a full disk may only show up here.
    ok = (std::fclose(f) == 0) && ok;
    if (!ok) {
        std::remove(temp.c_str());
        return fail("could not write " + temp + ": " + std::strerror(savedErrno ? savedErrno : EIO));
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        savedErrno = errno;
        std::remove(temp.c_str());
        return fail("could not move the picture to " + path + ": " + std::strerror(savedErrno));
    }
    return true;
}

}  // namespace engine
