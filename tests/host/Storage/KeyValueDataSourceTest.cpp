/*
 * Takes a Progress model through a KeyValueDataSource and back, then feeds the source text it
 * can't read. The source turns the model into text with its serializer and stores that under one
 * key: plain JSON from the text serializer, base64 from the binary one. Bad text logs an error and
 * its cause, and the caller gets null from Peek or a default model from Load.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "host/Io/Base64/Base64Convert.h"
#include "host/Serialization/BsonStreamSerializer.h"
#include "host/Serialization/JsonStringSerializer.h"
#include "host/Storage/InMemoryKeyValueStorage.h"
#include "host/Storage/KeyValueDataSource.h"
#include "host/Storage/PrefsStorage.h"
#include "platform/prefs/PlayerPrefs.h"
#include "support/EngineTest.h"
#include "tests/host/Storage/StorageFixtures.h"

using namespace Modules::Trellis::Storage;
using namespace Modules::Trellis::Serialization;
using Fixture::Progress;

namespace {

class KeyValueDataSourceTest : public testsupport::EngineTest {};

TEST_F(KeyValueDataSourceTest, PrefsSourceStoresJsonTextOrBase64OfBinaryJson) {
    struct Case {
        const char* name;
        std::shared_ptr<ISerializer> serializer;
        bool base64;
    };
    const Case cases[] = {
        {"json", std::make_shared<JsonStringSerializer>(), false},
        {"bson", std::make_shared<BsonStreamSerializer>(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases use the key "progress", so the prefs are emptied first; the IsExists check
        // below needs the key absent.
        engine::PlayerPrefs::DeleteAll();
        auto source =
            std::make_shared<KeyValueDataSource<Progress>>("progress", std::make_shared<PrefsStorage>(), c.serializer);
        EXPECT_EQ(source->Identifier(), "Progress");
        EXPECT_FALSE(source->IsExists());
        source->Load();
        source->DataModel()->coins = 12;
        source->DataModel()->badge = {1, 2, 3, 4};
        EXPECT_TRUE(source->Save());
        std::string stored = engine::PlayerPrefs::GetString("progress");
        if (c.base64) {
            // The base64 alphabet has no brace, so finding none rules out raw JSON. BSON keeps
            // field names as plain text, so "coins" turns up once the text is decoded.
            EXPECT_EQ(stored.find('{'), std::string::npos);
            EXPECT_NE(Modules::Trellis::Io::Base64::FromBase64String(stored).find("coins"), std::string::npos);
        } else {
            // The colour {1, 2, 3, 4} is r, g, b, a, yet a is written first. The afterLoad and
            // beforeSave counters stay out because Progress::Fields doesn't visit them.
            EXPECT_EQ(stored, R"({"coins":12,"levels":[],"badge":{"a":4,"r":1,"g":2,"b":3},"name":""})");
        }
        auto again =
            std::make_shared<KeyValueDataSource<Progress>>("progress", std::make_shared<PrefsStorage>(), c.serializer);
        again->Load();
        EXPECT_EQ(again->DataModel()->coins, 12);
        EXPECT_EQ(again->DataModel()->badge, engine::Color32(1, 2, 3, 4));
        again->Delete();
        EXPECT_FALSE(again->IsExists());
    }
}

TEST_F(KeyValueDataSourceTest, BadStoredTextLogsAndGivesAFreshModel) {
    auto storage = std::make_shared<InMemoryKeyValueStorage>();
    const std::string logged = "Failed to deserialize object from data by key 'k'. See below for details.";
    struct Case {
        const char* text;
        const char* cause;
    };
    const Case bad[] = {{"{\"coins\":", "unexpected end of input"}, {"[1]", "a record needs a JSON object"}};
    for (const auto& c : bad) {
        SCOPED_TRACE(c.text);
        storage->Set("k", c.text);
        KeyValueDataSource<Progress> source("k", storage, std::make_shared<JsonStringSerializer>());
        auto peeked = source.Peek();
        EXPECT_EQ(peeked, nullptr);
        Fixture::ExpectLoggedErrors(*log, {{logged, c.cause}});
        log->Clear();  // all checked above
    }
    // Base64 ends in at most two padding signs, so three fail in decoding, before any BSON is
    // parsed. Load still runs OnAfterLoad on the default model it gives.
    storage->Set("k", "A===");
    auto source =
        std::make_shared<KeyValueDataSource<Progress>>("k", storage, std::make_shared<BsonStreamSerializer>());
    source->Load();
    EXPECT_EQ(source->DataModel()->coins, 0);
    EXPECT_EQ(source->DataModel()->afterLoad, 1);
    Fixture::ExpectLoggedErrors(*log, {{logged, "Non-valid padding in base64"}});

    // A key of blanks counts as no key and is refused in the constructor.
    EXPECT_THROW(KeyValueDataSource<Progress>(" ", storage, std::make_shared<JsonStringSerializer>()),
                 engine::ArgumentNullException);
}

}  // namespace
