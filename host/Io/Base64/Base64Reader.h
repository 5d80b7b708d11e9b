#pragma once
#include <cstdint>
#include <string>

#include "platform/serialization/Stream.h"

namespace Modules::Trellis::Io::Base64 {

// Decodes the Base64 characters of the input into bytes, one group of four
// characters at a time. Characters outside the alphabet fail with a
// FormatException, and so do padding whose spare bits are not zero and any
// character after a padded group; input
// that ends inside a group with an EndOfStreamException. After an error
// every read fails.
class Base64Reader {
public:
    Base64Reader(engine::Stream& input, bool autoDisposeBaseStream);
    ~Base64Reader();
    Base64Reader(const Base64Reader&) = delete;
    Base64Reader& operator=(const Base64Reader&) = delete;

    // 0 to 255, or -1 at the end.
    int ReadByte();
    int Read(std::uint8_t* buffer, int offset, int count);
    void Dispose();

    engine::Stream& BaseStream() const { return *baseStream_; }
    bool AutoDisposeBaseStream() const { return autoDisposeBaseStream_; }

private:
    int TakeByte();
    int ReadGroupByte();
    void Fail(std::string message);

    std::uint32_t buffer_ = 0;
    int bufferLength_ = 0;
    bool padded_ = false;  // the last group was padded: the text has ended
    bool isDisposed_ = false;
    std::string failed_;  // the first error's text, once one happened
    engine::Stream* baseStream_;
    bool autoDisposeBaseStream_;
};

}  // namespace Modules::Trellis::Io::Base64
