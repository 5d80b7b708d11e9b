#pragma once
#include <cstdint>

#include "platform/serialization/Stream.h"

namespace Modules::Trellis::Io::Base64 {

// Encodes the bytes written to it as Base64 characters into the output.
// A flush between groups of three bytes writes the pending bytes with
// provisional padding and steps the output back before it, so the next full
// group overwrites it: the output always ends in correctly padded Base64.
// That needs an output that can report and set its position.
class Base64Writer {
public:
    Base64Writer(engine::Stream& output, bool autoDisposeBaseStream);
    ~Base64Writer();
    Base64Writer(const Base64Writer&) = delete;
    Base64Writer& operator=(const Base64Writer&) = delete;

    void Write(std::uint8_t value);
    void Write(const std::uint8_t* buffer, int offset, int count);
    void Flush();
    void Dispose();

    engine::Stream& BaseStream() const { return *baseStream_; }
    bool AutoDisposeBaseStream() const { return autoDisposeBaseStream_; }

private:
    void Put(int bits);

    std::uint32_t buffer_ = 0;
    int bufferIndex_ = 0;
    bool isDisposed_ = false;
    bool isFlushed_ = true;
    engine::Stream* baseStream_;
    bool autoDisposeBaseStream_;
};

}  // namespace Modules::Trellis::Io::Base64
