// Base64 of stored values: the whole-text and the stream faces agree, and
// what decodes encodes back to a text that decodes to the same bytes.
#include <exception>
#include <string>

#include "fuzz/FuzzTarget.h"
#include "host/Io/Base64/Base64Convert.h"
#include "host/Io/Base64/Base64Stream.h"
#include "platform/serialization/Stream.h"

FUZZ_TARGET() {
    using namespace Modules::Trellis::Io::Base64;
    std::string_view text = fuzz::Text(data, size);
    std::string bytes;
    try {
        bytes = FromBase64String(text);
    } catch (const std::exception&) {
        return;
    }
    const std::string encoded = ToBase64String(bytes);
    if (encoded != text) fuzz::Fail("a text that decodes is not the one encoding of its bytes");
    // The stream face, read in small chunks, gives the same bytes.
    engine::MemoryStream in(text, false);
    Base64Stream stream(in, Base64StreamMode::Decode);
    std::string chunked;
    std::uint8_t chunk[3];
    try {
        for (int n; (n = stream.Read(chunk, 0, static_cast<int>(1 + size % 3))) > 0;)
            chunked.append(reinterpret_cast<const char*>(chunk), static_cast<std::size_t>(n));
    } catch (const std::exception&) {
        fuzz::Fail("the stream failed where the whole text decoded");
    }
    if (chunked != bytes) fuzz::Fail("chunked decoding differs");
}
