/*
 * Converts whole strings in memory by passing them through a Base64Writer or a Base64Reader over a
 * MemoryStream.
 */
#include "host/Io/Base64/Base64Convert.h"

#include "host/Io/Base64/Base64Reader.h"
#include "host/Io/Base64/Base64Writer.h"

namespace Modules::Trellis::Io::Base64 {

std::string ToBase64String(std::string_view bytes) {
    engine::MemoryStream out;
    {
        Base64Writer writer(out, false);
        engine::WriteInChunks(writer, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        // Writes the padded last group before out is read, and lets an error through that the
        // destructor would swallow.
        writer.Dispose();
    }
    return out.ToString();
}

std::string FromBase64String(std::string_view text) {
    engine::MemoryStream in(text, false);
    Base64Reader reader(in, false);
    std::string bytes;
    for (int b; (b = reader.ReadByte()) >= 0;) bytes += static_cast<char>(b);
    return bytes;
}

}  // namespace Modules::Trellis::Io::Base64
