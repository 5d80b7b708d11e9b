/*
 * Tests four independent helpers: rounding of values and curve ends, a dictionary kept as a list
 * of pairs, the watching of network reachability, and the identities of nested templates. Each
 * test builds its own objects, and the fixture adds only the engine and its log. The reachability
 * test alone needs frames, because changes are noticed by polling.
 */
#include <string>
#include <vector>

#include "framework/serialization/SerializableDictionary.h"
#include "guikit/utilities/AnimationCurveExtention.h"
#include "guikit/utilities/KXInternetReachabilityManager.h"
#include "guikit/utilities/NestedTemplate.h"
#include "platform/core/Application.h"
#include "support/EngineTest.h"

using namespace engine;
using Modules::General::SerializableDictionary;
using Modules::General::SerializablePair;
using Modules::Legacy::InternetReachability::KXInternetReachabilityManager;

namespace {

class ToolkitUtilitiesTest : public testsupport::EngineTest {};

TEST_F(ToolkitUtilitiesTest, RoundToGoesToTheEvenMultipleOnTies) {
    // The quotient is rounded and multiplied back: 7 / 5 is 1.4, rounds to 1 and gives 5. Halves
    // go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4.
    const struct {
        float x, step, expected;
    } cases[] = {{2.5f, 1, 2}, {3.5f, 1, 4}, {-2.5f, 1, -2}, {2.6f, 1, 3}, {0.26f, 0.1f, 0.3f}, {7, 5, 5}};
    for (const auto& c : cases) EXPECT_NEAR(AnimationCurveExtention::RoundTo(c.x, c.step), c.expected, 1e-6f) << c.x;

    AnimationCurve curve({Keyframe(0.1f, 0.26f), Keyframe(0.5f, 2), Keyframe(0.9f, 0.74f)});
    // The first and last keys move to the times 0 and 1, and their values are rounded to steps of
    // 0.1: 0.26 becomes 0.3 and 0.74 becomes 0.7.
    AnimationCurveExtention::RoundEdges(curve, 0, 1, 0.1f);
    EXPECT_EQ(curve.keys().front().time, 0.0f);
    EXPECT_EQ(curve.keys().back().time, 1.0f);
    EXPECT_NEAR(curve.keys().front().value, 0.3f, 1e-6f);
    EXPECT_NEAR(curve.keys().back().value, 0.7f, 1e-6f);
    EXPECT_EQ(curve.keys()[1].value, 2.0f);
    // A single key would be both edges at once, so the curve keeps its time of 0.4.
    AnimationCurve single({Keyframe(0.4f, 0.26f)});
    AnimationCurveExtention::RoundEdges(single, 0, 1, 0.1f);
    EXPECT_EQ(single.keys().front().time, 0.4f);
}

TEST_F(ToolkitUtilitiesTest, PairDictionaryKeepsTheLaterOfDuplicateKeys) {
    using Pair = SerializablePair<std::string, int>;
    SerializableDictionary<std::string, int, Pair> dictionary;
    dictionary.pairData = {Pair("a", 1), Pair("b", 2), Pair("a", 3)};
    int value = 0;
    // The first lookup builds the table from the pairs, and that is when the duplicate is logged.
    EXPECT_TRUE(dictionary.TryGetValue("a", value));
    EXPECT_EQ(value, 3);
    EXPECT_EQ(log->messages(LogType::Error), std::vector<std::string>{"Duplicate keys in serializable dicitonary"});
    // Counts the stored pairs, duplicates included, not the two distinct keys.
    EXPECT_EQ(dictionary.Count(), 3);
    dictionary.CachedDictionary();  // built once: no second error
    EXPECT_EQ(log->messages(LogType::Error).size(), 1u);
    int index = 0;
    EXPECT_TRUE(dictionary.TryGetIndexOfKey("a", index));
    // The index is the position in pairData and points at the later "a", in line with the value 3.
    // A failed search overwrites it with -1.
    EXPECT_EQ(index, 2);
    EXPECT_FALSE(dictionary.TryGetIndexOfKey("z", index));
    EXPECT_EQ(index, -1);
    EXPECT_FALSE(dictionary.TryGetValue("z", value));
}

TEST_F(ToolkitUtilitiesTest, ReachabilityIsPolledAndOnlyChangesAnnounced) {
    Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    std::vector<NetworkReachability> seen;
    KXInternetReachabilityManager::Handler record = [&](NetworkReachability r) { seen.push_back(r); };
    // Added before the manager exists, because the starting state is announced as soon as the
    // component is created.
    KXInternetReachabilityManager::AddOnInternetReachabilityChanged(record);
    auto* manager = GameObject::Create("Reachability")->AddComponent<KXInternetReachabilityManager>();
    EXPECT_EQ(seen.size(), 1u);  // the starting state

    Application::SetInternetReachability(NetworkReachability::NotReachable);
    engine->RunFrames(60);  // within the period
    Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    engine->RunFrames(130);  // the blip went unseen
    EXPECT_EQ(seen.size(), 1u);
    Application::SetInternetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
    // 181 frames are just over three seconds, enough for the next poll to come round.
    engine->RunFrames(181);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen.back(), NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(manager->InternetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);

    KXInternetReachabilityManager::RemoveOnInternetReachabilityChanged(record);
    // The state is set directly, without waiting for a poll; the removed handler must not hear of
    // it.
    manager->SetInternetReachability(NetworkReachability::NotReachable);
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(ToolkitUtilitiesTest, NestedTemplatesGetFreshIdentities) {
    auto* nested = GameObject::Create("Nested")->AddComponent<NestedTemplate>();
    nested->GenerateNewGUID();
    // A copy, because the next call overwrites the field.
    const std::string first = nested->templateGuid;
    nested->GenerateNewGUID();
    // The usual text form of a GUID: 32 hexadecimal digits and four hyphens.
    EXPECT_EQ(first.size(), 36u);
    EXPECT_NE(nested->templateGuid, first);
}

}  // namespace
