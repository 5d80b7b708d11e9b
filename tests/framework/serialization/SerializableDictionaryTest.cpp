/*
 * Checks a dictionary that is stored as two parallel lists of keys and values. OnAfterDeserialize
 * builds the map from the lists, and changes made later stay in the map and are not written back.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/pebblejson/Json.h"
#include "framework/serialization/SerializableDictionary.h"
#include "platform/core/Exceptions.h"

using Modules::General::SerializableDictionary;

namespace {

using Dict = SerializableDictionary<std::string, int>;

// Fills the lists directly, as a reader would, and then calls the hook that turns them into the
// map.
Dict Rebuilt(std::vector<std::string> keys, std::vector<int> values) {
    Dict d;
    d.keysList = std::move(keys);
    d.valuesList = std::move(values);
    d.OnAfterDeserialize();
    return d;
}

TEST(SerializableDictionaryTest, RebuildPairsByIndexWithLaterDuplicatesWinning) {
    struct Case {
        std::vector<std::string> keys;
        std::vector<int> values;
        std::map<std::string, int> expected;
    };
    // In the first row a is set to 1 and later to 3, so 3 stays. With lists of unequal length the
    // surplus is ignored: three keys and two values give two pairs.
    const Case cases[] = {
        {{"a", "b", "a"}, {1, 2, 3}, {{"a", 3}, {"b", 2}}},
        {{"a", "b", "c"}, {1, 2}, {{"a", 1}, {"b", 2}}},
        {{"a"}, {1, 2, 3}, {{"a", 1}}},
        {{}, {}, {}},
    };
    for (const auto& c : cases) {
        Dict d = Rebuilt(c.keys, c.values);
        std::map<std::string, int> got(d.begin(), d.end());
        EXPECT_EQ(got, c.expected);
    }
}

TEST(SerializableDictionaryTest, RunTimeChangesStayOutOfTheListsAndTheNextReadRebuilds) {
    Dict d = Rebuilt({"a"}, {1});
    d.Set("z", 26);
    EXPECT_EQ(d.Get("z"), 26);
    d.OnBeforeSerialize();
    EXPECT_EQ(d.keysList, std::vector<std::string>{"a"});
    EXPECT_EQ(PebbleJSON::Json::Serialize(d), R"({"keysList":["a"],"valuesList":[1]})");
    // Rebuilding starts from the lists alone, so z, which was only in the map, is lost.
    d.OnAfterDeserialize();
    EXPECT_FALSE(d.ContainsKey("z"));

    EXPECT_THROW(d.Get("missing"), engine::KeyNotFoundException);
    EXPECT_EQ(d.Get("missing", 7), 7);
    EXPECT_THROW(d.Add("a", 2), engine::ArgumentException);
    EXPECT_TRUE(d.ContainsValue(1));
    EXPECT_TRUE(d.Remove("a"));
    EXPECT_EQ(d.Count(), 0);
}

}  // namespace
