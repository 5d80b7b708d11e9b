#include "host/Io/Base64/Base64Reader.h"

#include "host/Io/Base64/Base64CharSet.h"
#include "platform/core/Exceptions.h"

namespace Modules::Trellis::Io::Base64 {

Base64Reader::Base64Reader(engine::Stream& input, bool autoDisposeBaseStream)
    : baseStream_(&input), autoDisposeBaseStream_(autoDisposeBaseStream) {}

Base64Reader::~Base64Reader() {
    try {
        Dispose();
    } catch (...) {
    }
}

int Base64Reader::TakeByte() {
    bufferLength_ -= 8;
    return static_cast<int>((buffer_ >> bufferLength_) & 0xFF);
}

int Base64Reader::ReadByte() {
    if (isDisposed_) throw engine::ObjectDisposedException("Base64Reader");
    // After an error the bits held are not the input's: reading on would
    // hand out bytes nobody wrote.
    if (!failed_.empty()) throw engine::FormatException(failed_);
    try {
        return ReadGroupByte();
    } catch (const engine::FormatException& e) {
        Fail(e.what());
        throw;
    } catch (const engine::EndOfStreamException& e) {
        Fail(e.what());
        throw;
    }
}

void Base64Reader::Fail(std::string message) {
    failed_ = std::move(message);
    buffer_ = 0;
    bufferLength_ = 0;
}

int Base64Reader::ReadGroupByte() {
    if (bufferLength_ >= 8) return TakeByte();
    // A new group: bits left over from the last one are padding.
    buffer_ = 0;
    bufferLength_ = 0;
    int read = 0;
    int padding = 0;
    while (read < 4) {
        int c = baseStream_->ReadByte();
        if (c < 0) {
            if (read == 0) return -1;
            throw engine::EndOfStreamException("Unexpected end of stream.");
        }
        // Padding ends the text: "Zg==Zm9v" is not one encoding of anything.
        if (padded_) throw engine::FormatException("Non-valid character in base64");
        ++read;
        if (c == Base64CharSet::PadCharacter) {
            ++padding;
            continue;
        }
        std::uint8_t value = Base64CharSet::DecodeLookup[static_cast<std::uint8_t>(c)];
        // A character after padding would shift bits into the wrong place.
        if (value >= Base64CharSet::MaxSize || padding > 0) {
            throw engine::FormatException("Non-valid character in base64");
        }
        buffer_ = (buffer_ << 6) | value;
        bufferLength_ += 6;
    }
    // Two characters at least are needed for one whole byte: "A===" or
    // "====" carry no byte and are not Base64.
    if (bufferLength_ < 8) throw engine::FormatException("Non-valid padding in base64");
    int spare = bufferLength_ % 8;
    // The bits past the last whole byte must be zero: "Zh==" is not the
    // encoding of any byte ("Zg==" is "f").
    if ((buffer_ & ((1u << spare) - 1u)) != 0) throw engine::FormatException("Non-valid padding in base64");
    buffer_ >>= spare;
    bufferLength_ -= spare;
    padded_ = padding > 0;
    return TakeByte();
}

int Base64Reader::Read(std::uint8_t* buffer, int offset, int count) {
    int n = 0;
    while (n < count) {
        int b = ReadByte();
        if (b < 0) break;
        buffer[offset + n++] = static_cast<std::uint8_t>(b);
    }
    return n;
}

void Base64Reader::Dispose() {
    if (isDisposed_) return;
    isDisposed_ = true;
    if (autoDisposeBaseStream_) baseStream_->Close();
}

}  // namespace Modules::Trellis::Io::Base64
