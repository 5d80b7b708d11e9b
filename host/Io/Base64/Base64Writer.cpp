/*
 * Packs bytes three at a time into a 24-bit buffer and writes a full buffer as four characters of
 * six bits. Write fills the buffer and calls Flush on the third byte; Flush chooses between full,
 * two-byte and one-byte output by the fill count. Dispose comes last, since it writes what is
 * still pending.
 */
#include "host/Io/Base64/Base64Writer.h"

#include "host/Io/Base64/Base64CharSet.h"
#include "platform/core/Exceptions.h"

namespace Modules::Trellis::Io::Base64 {

Base64Writer::Base64Writer(engine::Stream& output, bool autoDisposeBaseStream)
    : baseStream_(&output), autoDisposeBaseStream_(autoDisposeBaseStream) {}

Base64Writer::~Base64Writer() {
    try {
        Dispose();
    } catch (...) {
        // A destructor cannot report; call Dispose to see the error.
    }
}

void Base64Writer::Write(std::uint8_t value) {
    if (isDisposed_) throw engine::ObjectDisposedException("Base64Writer");
    // The first byte lands in bits 16 to 23 and the third in bits 0 to 7: "Man" gives 0x4D616E,
    // which Put splits into 19, 22, 5 and 46, or "TWFu".
    buffer_ |= static_cast<std::uint32_t>(value) << (16 - 8 * bufferIndex_);
    ++bufferIndex_;
    isFlushed_ = false;
    if (bufferIndex_ == 3) Flush();
}

void Base64Writer::Write(const std::uint8_t* buffer, int offset, int count) {
    for (int i = 0; i < count; ++i) Write(buffer[offset + i]);
}

void Base64Writer::Put(int bits) {
    baseStream_->WriteByte(static_cast<std::uint8_t>(Base64CharSet::EncodeLookup[(buffer_ >> bits) & 0x3F]));
}

void Base64Writer::Flush() {
    if (isFlushed_) return;
    switch (bufferIndex_ % 3) {
        case 0:
            Put(18), Put(12), Put(6), Put(0);
            buffer_ = 0;
            bufferIndex_ = 0;
            break;
        case 2: {
            // buffer_ and bufferIndex_ are kept, so a later byte completes this group from the
            // same position.
            std::int64_t position = baseStream_->Position();
            Put(18), Put(12), Put(6);
            baseStream_->WriteByte(Base64CharSet::PadCharacter);
            baseStream_->SetPosition(position);
            break;
        }
        default: {
            std::int64_t position = baseStream_->Position();
            Put(18), Put(12);
            baseStream_->WriteByte(Base64CharSet::PadCharacter);
            baseStream_->WriteByte(Base64CharSet::PadCharacter);
            baseStream_->SetPosition(position);
            break;
        }
    }
    isFlushed_ = true;
}

void Base64Writer::Dispose() {
    if (isDisposed_) return;
    isDisposed_ = true;
    Flush();
    if (autoDisposeBaseStream_) baseStream_->Close();
}

}  // namespace Modules::Trellis::Io::Base64
