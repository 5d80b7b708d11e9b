// The engine's bounded JSON reader (templates, settings, server answers).
#include <nlohmann/json.hpp>
#include <string>

#include "fuzz/FuzzTarget.h"
#include "platform/serialization/JsonReader.h"

FUZZ_TARGET() {
    nlohmann::json out;
    std::string error;
    if (!engine::ParseJson(fuzz::Text(data, size), out, error)) return;
    // The replace handler writes U+FFFD for invalid UTF-8, where the default would throw out of
    // the target.
    std::string written = out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    nlohmann::json again;
    // error is reused, so the message gives the reason of this second parse, not of the first.
    if (!engine::ParseJson(written, again, error)) fuzz::Fail("own output does not parse: " + error);
    if (again.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) != written)
        fuzz::Fail("read, write, read changed");
}
