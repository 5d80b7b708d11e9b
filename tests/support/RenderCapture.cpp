#include "support/RenderCapture.h"

#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/render/PngWriter.h"
#include "platform/render/SdlRenderBackend.h"

namespace testsupport {
namespace {

std::uint32_t U32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

int Paeth(int a, int b, int c) {
    int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

// Undoes the per-row filters in place; false on an unknown filter type.
bool Unfilter(std::vector<std::uint8_t>& data, int width, int height, int channels, std::vector<std::uint8_t>& out) {
    const std::size_t stride = static_cast<std::size_t>(width) * static_cast<std::size_t>(channels);
    out.assign(stride * static_cast<std::size_t>(height), 0);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t filter = data[static_cast<std::size_t>(y) * (stride + 1)];
        const std::uint8_t* in = &data[static_cast<std::size_t>(y) * (stride + 1) + 1];
        std::uint8_t* row = &out[static_cast<std::size_t>(y) * stride];
        const std::uint8_t* up = y > 0 ? row - stride : nullptr;
        for (std::size_t i = 0; i < stride; ++i) {
            int a = i >= static_cast<std::size_t>(channels) ? row[i - static_cast<std::size_t>(channels)] : 0;
            int b = up ? up[i] : 0;
            int c = (up && i >= static_cast<std::size_t>(channels)) ? up[i - static_cast<std::size_t>(channels)] : 0;
            int pred = 0;
            switch (filter) {
                case 0:
                    pred = 0;
                    break;
                case 1:
                    pred = a;
                    break;
                case 2:
                    pred = b;
                    break;
                case 3:
                    pred = (a + b) / 2;
                    break;
                case 4:
                    pred = Paeth(a, b, c);
                    break;
                default:
                    return false;
            }
            row[i] = static_cast<std::uint8_t>(in[i] + pred);
        }
    }
    return true;
}

}  // namespace

engine::Image RenderCapture::Capture(int width, int height) {
    engine::SdlRenderBackend backend(width, height);
    backend.RenderFrame();
    return backend.ReadPixels();
}

engine::Image RenderCapture::CaptureToPng(const std::string& path, std::string* error, int width, int height) {
    engine::Image image = Capture(width, height);
    if (!engine::PngWriter::Save(image, path, error)) return {};
    return image;
}

std::optional<engine::Image> RenderCapture::ReadPng(const std::string& path, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<engine::Image> {
        if (error) *error = why;
        return std::nullopt;
    };
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail("cannot open " + path);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() < 8 || !std::equal(kSignature, kSignature + 8, bytes.begin())) return fail("not a PNG");

    int width = 0, height = 0, channels = 0;
    bool ended = false;
    std::vector<std::uint8_t> packed;
    for (std::size_t at = 8; at < bytes.size() && !ended;) {
        if (bytes.size() - at < 12) return fail("cut-off chunk");
        const std::uint32_t length = U32(&bytes[at]);
        if (bytes.size() - at - 12 < length) return fail("cut-off chunk");
        const std::uint8_t* type = &bytes[at + 4];
        const std::uint8_t* data = type + 4;
        uLong crc = crc32(crc32(0L, Z_NULL, 0), type, length + 4);
        if (crc != U32(data + length)) return fail("bad CRC in chunk " + std::string(type, type + 4));
        const std::string name(type, type + 4);
        if (name == "IHDR") {
            if (length != 13) return fail("bad header");
            width = static_cast<int>(U32(data));
            height = static_cast<int>(U32(data + 4));
            if (data[8] != 8 || (data[9] != 6 && data[9] != 2) || data[12] != 0) return fail("unsupported PNG kind");
            channels = data[9] == 6 ? 4 : 3;
        } else if (name == "IDAT") {
            packed.insert(packed.end(), data, data + length);
        } else if (name == "IEND") {
            ended = true;
        }
        at += 12 + length;
    }
    if (!ended) return fail("no end chunk");
    if (width <= 0 || height <= 0 || channels == 0) return fail("no header");

    uLongf rawSize = static_cast<uLongf>((static_cast<std::size_t>(width) * channels + 1) * height);
    std::vector<std::uint8_t> raw(rawSize);
    if (uncompress(raw.data(), &rawSize, packed.data(), static_cast<uLong>(packed.size())) != Z_OK ||
        rawSize != raw.size())
        return fail("bad image data");
    std::vector<std::uint8_t> flat;
    if (!Unfilter(raw, width, height, channels, flat)) return fail("unknown row filter");

    engine::Image image(width, height);
    for (std::size_t i = 0, n = static_cast<std::size_t>(width) * static_cast<std::size_t>(height); i < n; ++i) {
        for (int c = 0; c < 4; ++c) {
            image.pixels[i * 4 + static_cast<std::size_t>(c)] =
                c < channels ? flat[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] : 255;
        }
    }
    return image;
}

}  // namespace testsupport
