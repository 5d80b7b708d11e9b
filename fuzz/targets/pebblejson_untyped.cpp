// The framework's small JSON reader, untyped (stored lists, leaderboard
// answers): read, write, read again must settle on one text.
#include <exception>
#include <string>

#include "framework/pebblejson/Json.h"
#include "fuzz/FuzzTarget.h"

FUZZ_TARGET() {
    std::string_view text = fuzz::Text(data, size);
    try {
        PebbleJSON::JsonValue first = PebbleJSON::Json::Deserialize(text);
        std::string written = PebbleJSON::Json::Serialize(first);
        // One pass may settle a kind ("-0" of a float reads back as the
        // integer 0); from then on the text stays.
        std::string settled = PebbleJSON::Json::Serialize(PebbleJSON::Json::Deserialize(written));
        std::string again = PebbleJSON::Json::Serialize(PebbleJSON::Json::Deserialize(settled));
        if (again != settled) fuzz::Fail("untyped read, write, read, write changed: " + settled + " -> " + again);
    } catch (const std::exception&) {
    }
}
