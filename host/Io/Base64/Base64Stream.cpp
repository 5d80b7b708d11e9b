/*
 * Gives a Base64Writer or a Base64Reader the general Stream interface. The constructor makes one
 * worker according to the mode, and reads and writes reach it through Reader() or Writer(), which
 * throw when that worker was not made. Bytes of an unfinished group are held in the worker, so the
 * base stream must stay alive until Close has run.
 */
#include "host/Io/Base64/Base64Stream.h"

#include "platform/core/Exceptions.h"

namespace Modules::Trellis::Io::Base64 {
namespace {

[[noreturn]] void NotSupported() { throw engine::NotSupportedException("Base64Stream does not support seeking."); }

}  // namespace

Base64Stream::Base64Stream(engine::Stream& baseStream, Base64StreamMode mode) : baseStream_(&baseStream), mode_(mode) {
    switch (mode) {
        case Base64StreamMode::Encode:
            // With false, disposing the worker leaves the base stream open.
            writer_ = std::make_unique<Base64Writer>(baseStream, false);
            break;
        case Base64StreamMode::Decode:
            reader_ = std::make_unique<Base64Reader>(baseStream, false);
            break;
        default:
            throw engine::NotImplementedException("Base64 stream mode " + std::to_string(static_cast<int>(mode)));
    }
}

Base64Stream::~Base64Stream() {
    try {
        Close();
    } catch (...) {
    }
}

bool Base64Stream::CanRead() const { return mode_ == Base64StreamMode::Decode && baseStream_->CanRead(); }
bool Base64Stream::CanWrite() const { return mode_ == Base64StreamMode::Encode && baseStream_->CanWrite(); }
std::int64_t Base64Stream::Length() const { NotSupported(); }
std::int64_t Base64Stream::Position() const { NotSupported(); }
void Base64Stream::SetPosition(std::int64_t) { NotSupported(); }
std::int64_t Base64Stream::Seek(std::int64_t, engine::SeekOrigin) { NotSupported(); }
void Base64Stream::SetLength(std::int64_t) { NotSupported(); }

// Reading an encoding stream or writing a decoding one has no worker.
Base64Reader& Base64Stream::Reader() const {
    if (!reader_) throw engine::NotSupportedException("Stream does not support reading.");
    return *reader_;
}
Base64Writer& Base64Stream::Writer() const {
    if (!writer_) throw engine::NotSupportedException("Stream does not support writing.");
    return *writer_;
}

int Base64Stream::Read(std::uint8_t* buffer, int offset, int count) { return Reader().Read(buffer, offset, count); }
int Base64Stream::ReadByte() { return Reader().ReadByte(); }
void Base64Stream::Write(const std::uint8_t* buffer, int offset, int count) { Writer().Write(buffer, offset, count); }
void Base64Stream::WriteByte(std::uint8_t value) { Writer().Write(value); }

// The writer goes first, so the characters of its pending group are in the base stream when that
// one is flushed.
void Base64Stream::Flush() {
    Writer().Flush();
    baseStream_->Flush();
}

void Base64Stream::Close() {
    if (isDisposed_) return;
    // Set before the work, so the destructor does not start over after a Close that threw.
    isDisposed_ = true;
    if (reader_) reader_->Dispose();
    // A group still short of three bytes gets its padding here.
    if (writer_) writer_->Dispose();
    engine::Stream::Close();
}

}  // namespace Modules::Trellis::Io::Base64
