/*
 * Gives byte streams their default behaviour and implements one held in a growable byte vector.
 * The base versions of seeking, Read and Write throw until a derived class overrides them, while
 * the byte and whole-text helpers are built on those two virtual calls. In the memory stream,
 * reading and writing share one position, and its operations here test for closure before anything
 * else.
 */
#include "platform/serialization/Stream.h"

#include <algorithm>
#include <cstring>

#include "platform/core/Exceptions.h"

namespace engine {
namespace {

// Being noreturn, this lets the non-void defaults below do without a return statement.
[[noreturn]] void NoSeek() { throw NotSupportedException("Stream does not support seeking."); }

// A null buffer passes when count is 0. The buffer's size is unknown here, so the caller must
// ensure that offset + count fits in it.
void CheckRange(const void* buffer, int offset, int count) {
    if (!buffer && count > 0) throw ArgumentNullException("buffer");
    if (offset < 0 || count < 0) throw ArgumentOutOfRangeException(offset < 0 ? "offset" : "count");
}

}  // namespace

std::int64_t Stream::Length() const { NoSeek(); }
std::int64_t Stream::Position() const { NoSeek(); }
void Stream::SetPosition(std::int64_t) { NoSeek(); }
std::int64_t Stream::Seek(std::int64_t, SeekOrigin) { NoSeek(); }
void Stream::SetLength(std::int64_t) { NoSeek(); }

int Stream::Read(std::uint8_t*, int, int) { throw NotSupportedException("Stream does not support reading."); }

int Stream::ReadByte() {
    std::uint8_t b = 0;
    // The int result keeps a 0xFF byte (255) apart from the end mark, -1.
    return Read(&b, 0, 1) == 1 ? b : -1;
}

void Stream::Write(const std::uint8_t*, int, int) { throw NotSupportedException("Stream does not support writing."); }

void Stream::WriteByte(std::uint8_t value) { Write(&value, 0, 1); }

std::string Stream::ReadToEnd() {
    std::string out;
    std::uint8_t chunk[4096];
    // A short read does not stop the loop; only a result of 0 or less does.
    for (int n; (n = Read(chunk, 0, sizeof chunk)) > 0;) out.append(reinterpret_cast<const char*>(chunk), n);
    return out;
}

void Stream::Write(std::string_view bytes) {
    WriteInChunks(*this, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

void Stream::ThrowIfClosed() const {
    if (closed_) throw ObjectDisposedException("Stream");
}

MemoryStream::MemoryStream(std::string_view bytes, bool writable)
    : data_(bytes.begin(), bytes.end()), writable_(writable) {}

std::int64_t MemoryStream::Length() const {
    ThrowIfClosed();
    return static_cast<std::int64_t>(data_.size());
}

std::int64_t MemoryStream::Position() const {
    ThrowIfClosed();
    return static_cast<std::int64_t>(position_);
}

void MemoryStream::SetPosition(std::int64_t position) {
    ThrowIfClosed();
    if (position < 0) throw ArgumentOutOfRangeException("value");
    position_ = static_cast<std::size_t>(position);
}

std::int64_t MemoryStream::Seek(std::int64_t offset, SeekOrigin origin) {
    ThrowIfClosed();
    // From End, a length of 10 and an offset of -3 give position 7. Landing past the end is
    // allowed.
    std::int64_t base = origin == SeekOrigin::Begin     ? 0
                        : origin == SeekOrigin::Current ? static_cast<std::int64_t>(position_)
                                                        : static_cast<std::int64_t>(data_.size());
    if (base + offset < 0)
        throw IOException("An attempt was made to move the position before the beginning of the stream.");
    position_ = static_cast<std::size_t>(base + offset);
    return base + offset;
}

void MemoryStream::SetLength(std::int64_t length) {
    ThrowIfClosed();
    if (!writable_) throw NotSupportedException("Stream does not support writing.");
    if (length < 0) throw ArgumentOutOfRangeException("value");
    data_.resize(static_cast<std::size_t>(length));
    // Cutting 8 bytes to 4 with the position at 6 pulls it back to 4.
    position_ = std::min(position_, data_.size());
}

int MemoryStream::Read(std::uint8_t* buffer, int offset, int count) {
    ThrowIfClosed();
    CheckRange(buffer, offset, count);
    // The position may lie past the end, where the subtraction below would wrap around.
    if (position_ >= data_.size()) return 0;
    std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(count), data_.size() - position_);
    std::memcpy(buffer + offset, data_.data() + position_, n);
    position_ += n;
    return static_cast<int>(n);
}

void MemoryStream::Write(const std::uint8_t* buffer, int offset, int count) {
    ThrowIfClosed();
    if (!writable_) throw NotSupportedException("Stream does not support writing.");
    CheckRange(buffer, offset, count);
    std::size_t n = static_cast<std::size_t>(count);
    // Writing 3 bytes at position 10 of a 4-byte stream resizes it to 13, and bytes 4 to 9 become
    // zero.
    if (position_ + n > data_.size()) data_.resize(position_ + n);
    if (n > 0) std::memcpy(data_.data() + position_, buffer + offset, n);
    position_ += n;
}

}  // namespace engine
