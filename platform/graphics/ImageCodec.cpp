/*
 * Turns picture files or bytes into top-down RGBA images and back through SDL surfaces, and reads
 * a PNG's size straight from its header. Decoding from memory or from a file differs only in the
 * stream opened; both then share one step that takes over the loaded surface, converts it and
 * copies its rows. Encoding wraps the image's pixels in a borrowed surface and lets the library
 * write into a growing byte vector. Saving passes those bytes through a temporary file that is
 * renamed at the end. Failures come back as empty results or false, not as exceptions of this
 * code's own.
 */
#include "platform/graphics/ImageCodec.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <memory>

namespace engine {
namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

void InitOnce() {
    // The decoders load on first use; asking once up front keeps later calls cheap.
    static const bool ready = [] {
        // The result is dropped, so a decoder that fails to start shows up later, as a failed load
        // or save.
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
        return true;
    }();
    (void)ready;
}

// A write-only stream that appends to a byte vector (SDL has none that grows).
SDL_RWops* VectorWriter(std::vector<std::uint8_t>& out) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    // The stream borrows the vector, so the vector must stay in place until the stream is closed.
    rw->hidden.unknown.data1 = &out;
    rw->size = [](SDL_RWops* ctx) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::vector<std::uint8_t>*>(ctx->hidden.unknown.data1)->size());
    };
    rw->seek = [](SDL_RWops* ctx, Sint64, int whence) -> Sint64 {
        // Encoders only ask where they are; the stream stays at its end.
        auto* v = static_cast<std::vector<std::uint8_t>*>(ctx->hidden.unknown.data1);
        // The offset is ignored, and an absolute seek (RW_SEEK_SET) fails with -1, since written
        // bytes are not revisited.
        return whence == RW_SEEK_CUR || whence == RW_SEEK_END ? static_cast<Sint64>(v->size()) : -1;
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    // SDL counts objects here, not bytes: size 4 and num 3 append 12 bytes and return 3.
    rw->write = [](SDL_RWops* ctx, const void* ptr, size_t size, size_t num) -> size_t {
        auto* v = static_cast<std::vector<std::uint8_t>*>(ctx->hidden.unknown.data1);
        const auto* p = static_cast<const std::uint8_t*>(ptr);
        v->insert(v->end(), p, p + size * num);
        return num;
    };
    // Frees the stream alone; the vector and its bytes stay with the caller.
    rw->close = [](SDL_RWops* ctx) -> int {
        SDL_FreeRW(ctx);
        return 0;
    };
    return rw;
}

// Takes ownership of the surface, null included, so callers can pass the loader's result straight
// in.
std::optional<Image> FromSurface(SDL_Surface* loaded, std::string* error) {
    if (!loaded) {
        if (error) *error = std::string("cannot decode the picture: ") + IMG_GetError();
        return std::nullopt;
    }
    SurfacePtr owned(loaded);
    // RGBA32 means the bytes lie in memory as R, G, B, A on either endianness, which is the order
    // Image stores.
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) {
        if (error) *error = std::string("cannot convert the picture: ") + SDL_GetError();
        return std::nullopt;
    }
    Image image(rgba->w, rgba->h);
    const bool lock = SDL_MUSTLOCK(rgba.get());
    if (lock) SDL_LockSurface(rgba.get());
    const std::size_t row = static_cast<std::size_t>(rgba->w) * 4;
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are copied one by one because a surface's pitch may exceed its pixel bytes: at
        // width 3 each row gives 12 bytes, and the source advances by the pitch.
        std::memcpy(image.pixels.data() + row * static_cast<std::size_t>(y),
                    static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(rgba->pitch) * y, row);
    }
    if (lock) SDL_UnlockSurface(rgba.get());
    return image;
}

}  // namespace

std::vector<std::uint8_t> ImageCodec::EncodePng(const Image& image) {
    if (image.empty()) return {};
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * 4;
    // The fields are public and can drift apart, and SDL would read past a short buffer. A 2 x 3
    // picture needs exactly 24 bytes.
    if (image.pixels.size() != rowBytes * static_cast<std::size_t>(image.height)) return {};
    // SDL takes the pitch as an int.
    if (rowBytes > static_cast<std::size_t>(std::numeric_limits<int>::max())) return {};
    InitOnce();
    // SDL only reads the pixels, but its surface type takes them non-const.
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.pixels.data()), image.width,
                                                          image.height, 32, static_cast<int>(rowBytes),
                                                          SDL_PIXELFORMAT_RGBA32));
    if (!surface) return {};
    std::vector<std::uint8_t> out;
    SDL_RWops* rw = VectorWriter(out);
    if (!rw) return {};
    // The 1 has the call close the stream, on failure too. Bytes already written are then dropped,
    // so a partial PNG is not returned.
    if (IMG_SavePNG_RW(surface.get(), rw, 1) != 0) return {};
    return out;
}

bool ImageCodec::SaveBytes(std::span<const std::uint8_t> bytes, const std::string& path, std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    // Staying in the target's directory keeps the rename within one file system.
    const std::string temp = path + ".part";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return fail("could not write " + temp + ": " + std::strerror(errno));
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    int savedErrno = errno;
    // fclose stands first so that it runs even after a short write; it also reports errors from
    // flushing buffered data.
    ok = (std::fclose(f) == 0) && ok;
    if (!ok) {
        std::remove(temp.c_str());
        return fail("could not write " + temp + ": " + std::strerror(savedErrno ? savedErrno : EIO));
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        // Saved before remove, which may change errno.
        savedErrno = errno;
        std::remove(temp.c_str());
        return fail("could not move the picture to " + path + ": " + std::strerror(savedErrno));
    }
    return true;
}

bool ImageCodec::SavePng(const Image& image, const std::string& path, std::string* error) {
    std::vector<std::uint8_t> bytes = EncodePng(image);
    if (bytes.empty()) {
        if (error) *error = "the picture is empty";
        return false;
    }
    return SaveBytes(bytes, path, error);
}

std::optional<Image> ImageCodec::Decode(std::span<const std::uint8_t> bytes, std::string* error) {
    if (bytes.empty()) {
        if (error) *error = "no picture bytes";
        return std::nullopt;
    }
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        if (error) *error = "the picture is too large";
        return std::nullopt;
    }
    InitOnce();
    // The stream reads the caller's bytes in place, and the load below finishes with them and
    // closes it before returning.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) {
        if (error) *error = SDL_GetError();
        return std::nullopt;
    }
    return FromSurface(IMG_Load_RW(rw, 1), error);
}

std::optional<Image> ImageCodec::Load(const std::string& path, std::string* error) {
    InitOnce();
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) {
        if (error) *error = "cannot open " + path;
        return std::nullopt;
    }
    return FromSurface(IMG_Load_RW(rw, 1), error);
}

std::optional<std::pair<int, int>> ImageCodec::PngSize(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open " + path;
        return std::nullopt;
    }
    // Signature, then the IHDR chunk: length, type, width, height (big-endian).
    std::array<unsigned char, 24> head{};
    in.read(reinterpret_cast<char*>(head.data()), head.size());
    static constexpr unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (in.gcount() < 8 || !std::equal(std::begin(kSignature), std::end(kSignature), head.begin())) {
        // An empty error tells the caller this is another kind of file, not a broken PNG. Files
        // under 8 bytes land here too.
        if (error) error->clear();
        return std::nullopt;
    }
    auto word = [&](std::size_t at) {
        // Widening to unsigned before shifting keeps a high first byte from overflowing a signed
        // int. Bytes 00 00 01 00 give 256.
        return (std::uint32_t{head[at]} << 24) | (std::uint32_t{head[at + 1]} << 16) |
               (std::uint32_t{head[at + 2]} << 8) | std::uint32_t{head[at + 3]};
    };
    constexpr std::uint32_t kLargest = 1u << 15;  // far beyond any sheet; keeps width x height sane
    // The length check comes first, so a header cut short is refused before its zero-filled rest
    // is read as fields.
    if (in.gcount() < static_cast<std::streamsize>(head.size()) || word(8) != 13 ||
        std::memcmp(head.data() + 12, "IHDR", 4) != 0 || word(16) == 0 || word(20) == 0 || word(16) > kLargest ||
        word(20) > kLargest) {
        if (error) *error = "broken PNG header in " + path;
        return std::nullopt;
    }
    return std::pair{static_cast<int>(word(16)), static_cast<int>(word(20))};
}

}  // namespace engine
