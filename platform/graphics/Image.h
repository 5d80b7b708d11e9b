#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "platform/math/Color.h"

namespace engine {

// An RGBA picture, 8 bits a channel, rows from the top.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4 bytes

    Image() = default;
    Image(int w, int h)
        : width(w), height(h), pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0) {}

    bool empty() const { return width <= 0 || height <= 0; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    // (x, y) from the top-left; a clear colour outside the picture.
    Color32 GetPixel(int x, int y) const {
        if (!Contains(x, y)) return {};
        const std::uint8_t* p = &pixels[Offset(x, y)];
        return {p[0], p[1], p[2], p[3]};
    }
    void SetPixel(int x, int y, Color32 c) {
        if (!Contains(x, y)) return;
        std::uint8_t* p = &pixels[Offset(x, y)];
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        p[3] = c.a;
    }

private:
    std::size_t Offset(int x, int y) const {
        return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    }
};

// The picture's pixels in a texture's order (rows from the bottom) into
// `out`, which holds width * height of them.
inline void CopyRowsFlipped(const Image& image, std::span<Color32> out) {
    static_assert(sizeof(Color32) == 4);
    const std::size_t row = static_cast<std::size_t>(image.width);
    if (out.size() < row * static_cast<std::size_t>(image.height) || image.pixels.size() < out.size() * 4) return;
    for (int y = 0; y < image.height; ++y) {
        std::memcpy(out.data() + static_cast<std::size_t>(image.height - 1 - y) * row,
                    image.pixels.data() + static_cast<std::size_t>(y) * row * 4, row * 4);
    }
}

}  // namespace engine
