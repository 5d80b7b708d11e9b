#pragma once
#include <memory>

#include "host/Io/Base64/Base64Reader.h"
#include "host/Io/Base64/Base64Writer.h"
#include "platform/serialization/Stream.h"

namespace Modules::Trellis::Io::Base64 {

enum class Base64StreamMode : int { Encode = 0, Decode = 1 };

// A stream face over another stream: written bytes go out as Base64
// characters (Encode), or read bytes come from its Base64 characters
// (Decode). The base stream is never closed by it.
class Base64Stream : public engine::Stream {
public:
    Base64Stream(engine::Stream& baseStream, Base64StreamMode mode);
    ~Base64Stream() override;

    bool CanRead() const override;
    bool CanWrite() const override;
    bool CanSeek() const override { return false; }
    std::int64_t Length() const override;
    std::int64_t Position() const override;
    void SetPosition(std::int64_t position) override;
    std::int64_t Seek(std::int64_t offset, engine::SeekOrigin origin) override;
    void SetLength(std::int64_t length) override;

    int Read(std::uint8_t* buffer, int offset, int count) override;
    int ReadByte() override;
    void Write(const std::uint8_t* buffer, int offset, int count) override;
    void WriteByte(std::uint8_t value) override;
    using engine::Stream::Write;
    void Flush() override;
    // Disposes the reader and the writer (the writer flushes).
    void Close() override;

private:
    Base64Reader& Reader() const;
    Base64Writer& Writer() const;

    engine::Stream* baseStream_;
    Base64StreamMode mode_;
    std::unique_ptr<Base64Reader> reader_;
    std::unique_ptr<Base64Writer> writer_;
    bool isDisposed_ = false;
};

}  // namespace Modules::Trellis::Io::Base64
