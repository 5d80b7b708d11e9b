// An HTTP answer's header lines as the transfer hands them over, and the
// geo lookup's body.
#include <string>

#include "fuzz/FuzzTarget.h"
#include "monetization/GeoService.h"
#include "platform/net/CurlResponse.h"

FUZZ_TARGET() {
    std::string text(fuzz::Text(data, size));
    engine::CurlResponse response;
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t end = text.find('\n', from);
        end = end == std::string::npos ? text.size() : end + 1;
        std::string line = text.substr(from, end - from);
        if (engine::CurlResponse::OnHeader(line.data(), 1, line.size(), &response) != line.size())
            fuzz::Fail("a header line was not taken whole");
        from = end;
    }
    (void)Modules::Utilities::GeoService::ReadCountryCode(text);
}
