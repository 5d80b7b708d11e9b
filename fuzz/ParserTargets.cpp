// The parsers of outside text (stored settings, server answers, SDK
// messages), each fed any bytes.
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "framework/pebblejson/Json.h"
#include "framework/utilities/CSVReader.h"
#include "fuzz/FuzzTarget.h"
#include "host/ExtendedVersion.h"
#include "host/Io/Base64/Base64Convert.h"
#include "host/Io/Base64/Base64Stream.h"
#include "host/Serialization/BsonStreamSerializer.h"
#include "monetization/GeoService.h"
#include "online/HTTPRequestsManager.h"
#include "platform/net/CurlResponse.h"
#include "platform/serialization/JsonReader.h"
#include "platform/serialization/Stream.h"
#include "publisher/utils/QYJsonNode.h"

namespace {

// Holds a number, a text, a list and a map, so one input can reach the reader's code for each of
// them. Fields passes every member with its key to the visitor.
struct Record {
    int level = 0;
    std::string name;
    std::vector<int> scores;
    std::map<std::string, float> values;
    template <class V>
    void Fields(V& v) {
        v("level", level);
        v("name", name);
        v("scores", scores);
        v("values", values);
    }
};

// Every node, as the SDK's message handlers walk them.
void Walk(const QYJsonNode& node, int depth) {
    (void)node.Value();
    (void)node.AsInt();
    (void)node.Count();
    // The root is at depth 0, so a node at 600 passes and one at 601 fails. The check stands
    // before the loops, which keeps this recursion from running much deeper than the bound.
    if (depth > 600) fuzz::Fail("a parsed node deeper than the bound");
    for (const auto& [key, child] : node.Children()) {
        (void)node[key];
        Walk(child, depth + 1);
    }
    // The counter follows the iteration, so each element is also looked up by its position.
    int index = 0;
    for (const auto& child : node.Elements()) {
        (void)node[index++];
        Walk(child, depth + 1);
    }
}

}  // namespace

// An exception means the text was refused, which is a good end. Fail ends the process instead of
// throwing, so the catch below can't swallow a find.
FUZZ_TARGET(pebblejson_untyped) {
    std::string_view text = fuzz::Text(data, size);
    try {
        PebbleJSON::JsonValue first = PebbleJSON::Json::Deserialize(text);
        std::string written = PebbleJSON::Json::Serialize(first);
        // Non-finite floats are written as bare words that only converters
        // read back: outside the round trip's promise.
        if (written.find("Infinity") != std::string::npos || written.find("NaN") != std::string::npos) return;
        // One pass may settle a kind ("-0" of a float reads back as the
        // integer 0); from then on the text stays.
        std::string settled = PebbleJSON::Json::Serialize(PebbleJSON::Json::Deserialize(written));
        // The third text is compared with the second, not with the first, which may still differ
        // from both.
        std::string again = PebbleJSON::Json::Serialize(PebbleJSON::Json::Deserialize(settled));
        if (again != settled) fuzz::Fail("untyped read, write, read, write changed: " + settled + " -> " + again);
    } catch (const std::exception&) {
    }
}

FUZZ_TARGET(pebblejson_typed) {
    std::string_view text = fuzz::Text(data, size);
    try {
        (void)PebbleJSON::Json::Deserialize<std::vector<int>>(text);
    } catch (const std::exception&) {
    }
    // Each type has its own try, so a text refused as a list of numbers is still tried as a map
    // and as an optional.
    try {
        (void)PebbleJSON::Json::Deserialize<std::map<std::string, std::vector<std::string>>>(text);
    } catch (const std::exception&) {
    }
    try {
        (void)PebbleJSON::Json::Deserialize<std::optional<std::int64_t>>(text);
    } catch (const std::exception&) {
    }
}

FUZZ_TARGET(parse_json) {
    nlohmann::json out;
    std::string error;
    if (!engine::ParseJson(fuzz::Text(data, size), out, error)) return;
    // By default dump throws on a string that is not valid UTF-8, and nothing here would catch it.
    // With replace, a bad byte such as \xff is written as U+FFFD instead. The -1 keeps the text on
    // one line.
    std::string written = out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    nlohmann::json again;
    if (!engine::ParseJson(written, again, error)) fuzz::Fail("own output does not parse: " + error);
    if (again.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) != written)
        fuzz::Fail("read, write, read changed");
}

// No node means the text was refused. A parsed tree is first walked whole, then compared through
// its text: what it writes must parse and write the same again.
FUZZ_TARGET(qyjsonnode) {
    auto node = QYJsonNode::Parse(fuzz::Text(data, size));
    if (!node) return;
    Walk(*node, 0);
    std::string written = node->ToString();
    auto again = QYJsonNode::Parse(written);
    if (!again) fuzz::Fail("own output does not parse");
    if (again->ToString() != written) fuzz::Fail("read, write, read changed");
}

FUZZ_TARGET(bson) {
    using namespace Modules::Trellis::Serialization;
    const auto& type = SerializableType::Of<Record>();
    try {
        engine::MemoryStream in(fuzz::Text(data, size), false);
        SerializedObject read = BsonStreamSerializer().Deserialize(in, type);
        auto record = read.As<Record>();
        // An empty result is a refusal like an exception, and there is nothing to write back.
        if (!record) return;
        engine::MemoryStream out;
        BsonStreamSerializer().Serialize(out, SerializedObject::Ref(*record));
        std::string written = out.ToString();
        engine::MemoryStream back(written, false);
        auto again = BsonStreamSerializer().Deserialize(back, type).As<Record>();
        // values is not compared: a single NaN among its floats would make even identical maps
        // unequal.
        if (!again || again->level != record->level || again->name != record->name || again->scores != record->scores)
            fuzz::Fail("read, write, read changed");
    } catch (const std::exception&) {
    }
}

FUZZ_TARGET(csv) {
    try {
        // Every cell is read, so a size that does not match the stored cells shows up as a bad
        // access under the sanitizers. An empty grid skips the loops.
        auto grid = CSVReader::SplitCsvGrid(fuzz::Text(data, size));
        for (int x = 0; x < grid.GetLength(0); ++x) {
            for (int y = 0; y < grid.GetLength(1); ++y) (void)grid(x, y);
        }
    } catch (const std::exception&) {
    }
}

FUZZ_TARGET(base64) {
    using namespace Modules::Trellis::Io::Base64;
    std::string_view text = fuzz::Text(data, size);
    std::string bytes;
    try {
        bytes = FromBase64String(text);
    } catch (const std::exception&) {
        return;
    }
    // Stands outside the try, so an exception from decoding our own encoding ends the run as a
    // find. Only the bytes are compared, so a text spelled differently from the encoder's output
    // still passes.
    if (FromBase64String(ToBase64String(bytes)) != bytes) fuzz::Fail("decode, encode, decode changed");
    // The stream face, read in small chunks, gives the same bytes.
    engine::MemoryStream in(text, false);
    Base64Stream stream(in, Base64StreamMode::Decode);
    std::string chunked;
    std::uint8_t chunk[3];
    try {
        // The request is 1 to 3 bytes, depending on the input's size: 8 bytes of input give 1 + 2
        // = 3. Four Base64 characters hold three bytes, so requests of 1 or 2 stop inside a group
        // and the stream must carry the rest over. A read of 0 ends the loop.
        for (int n; (n = stream.Read(chunk, 0, static_cast<int>(1 + size % 3))) > 0;)
            chunked.append(reinterpret_cast<const char*>(chunk), static_cast<std::size_t>(n));
    } catch (const std::exception&) {
        fuzz::Fail("the stream failed where the whole text decoded");
    }
    if (chunked != bytes) fuzz::Fail("chunked decoding differs");
}

FUZZ_TARGET(extended_version) {
    try {
        Modules::Trellis::ExtendedVersion version(fuzz::Text(data, size));
        // CompareTo must give 0 for the same object. The second comparison, with the version read
        // back from its own text, only has to run; its result is not checked.
        if (version.CompareTo(&version) != 0) fuzz::Fail("a version differs from itself");
        Modules::Trellis::ExtendedVersion again(version.ToString());
        (void)again.CompareTo(&version);
    } catch (const std::exception&) {
    }
}

FUZZ_TARGET(http_answer) {
    // Header lines as the transfer hands them over, then the body readers.
    std::string text(fuzz::Text(data, size));
    // One response takes all the lines, so what an earlier line set is still there when a later
    // one is handled.
    engine::CurlResponse response;
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t end = text.find('\n', from);
        // The line keeps its '\n', and the last one may lack it: "A\nB" gives "A\n" and then "B".
        // end is past from each time, so the loop moves on.
        end = end == std::string::npos ? text.size() : end + 1;
        std::string line = text.substr(from, end - from);
        // This is libcurl's header callback: it returns the bytes it handled, and any other count
        // than size times items makes libcurl abort the transfer.
        if (engine::CurlResponse::OnHeader(line.data(), 1, line.size(), &response) != line.size())
            fuzz::Fail("a header line was not taken whole");
        from = end;
    }
    (void)Modules::Utilities::GeoService::ReadCountryCode(text);
    (void)HTTPRequestsManager::ReadAnswer<LeaderboardInfo>(text);
    (void)HTTPRequestsManager::ReadAnswer<std::vector<LeaderboardInfo>>(text);
    (void)HTTPRequestsManager::ReadAnswer<GetLeaderboardPosition>(text);
}
