#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class SeekOrigin : int { Begin = 0, Current = 1, End = 2 };

// A sequence of bytes read or written in order. Operations a stream does not
// offer fail with NotSupportedException; a closed stream fails every
// operation with ObjectDisposedException. Close is idempotent.
class Stream {
public:
    virtual ~Stream() = default;

    virtual bool CanRead() const = 0;
    virtual bool CanWrite() const = 0;
    virtual bool CanSeek() const = 0;

    virtual std::int64_t Length() const;
    virtual std::int64_t Position() const;
    virtual void SetPosition(std::int64_t position);
    virtual std::int64_t Seek(std::int64_t offset, SeekOrigin origin);
    virtual void SetLength(std::int64_t length);

    // Up to count bytes into buffer[offset...]; 0 at the end.
    virtual int Read(std::uint8_t* buffer, int offset, int count);
    // 0 to 255, or -1 at the end.
    virtual int ReadByte();
    virtual void Write(const std::uint8_t* buffer, int offset, int count);
    virtual void WriteByte(std::uint8_t value);
    virtual void Flush() {}
    virtual void Close() { closed_ = true; }
    bool IsClosed() const { return closed_; }

    // Everything from the position to the end.
    std::string ReadToEnd();
    // Any number of bytes, in chunks that fit Write's count.
    void Write(std::string_view bytes);

protected:
    void ThrowIfClosed() const;

private:
    bool closed_ = false;
};

// A stream over bytes in memory; it grows as it is written. A read-only one
// is made from the bytes it serves.
class MemoryStream : public Stream {
public:
    MemoryStream() = default;
    explicit MemoryStream(std::string_view bytes, bool writable = true);

    bool CanRead() const override { return !IsClosed(); }
    bool CanWrite() const override { return !IsClosed() && writable_; }
    bool CanSeek() const override { return !IsClosed(); }
    std::int64_t Length() const override;
    std::int64_t Position() const override;
    void SetPosition(std::int64_t position) override;
    std::int64_t Seek(std::int64_t offset, SeekOrigin origin) override;
    void SetLength(std::int64_t length) override;
    int Read(std::uint8_t* buffer, int offset, int count) override;
    void Write(const std::uint8_t* buffer, int offset, int count) override;
    using Stream::Write;

    // The whole content, readable after Close too.
    std::string ToString() const { return std::string(data_.begin(), data_.end()); }
    const std::vector<std::uint8_t>& Bytes() const { return data_; }

private:
    std::vector<std::uint8_t> data_;
    std::size_t position_ = 0;
    bool writable_ = true;
};

// The largest count one Write call is handed by WriteInChunks.
inline constexpr std::size_t kMaxWriteChunk = std::size_t{1} << 30;

// Hands `size` bytes to a writer whose Write takes an int count, at most
// `chunk` at a time (one call with the size cast to int would cut or wrap
// anything past 2 GiB).
template <class Writer>
void WriteInChunks(Writer& writer, const std::uint8_t* bytes, std::size_t size, std::size_t chunk = kMaxWriteChunk) {
    if (chunk == 0 || chunk > kMaxWriteChunk) chunk = kMaxWriteChunk;
    for (std::size_t done = 0; done < size;) {
        std::size_t n = size - done < chunk ? size - done : chunk;
        writer.Write(bytes + done, 0, static_cast<int>(n));
        done += n;
    }
}

}  // namespace engine
