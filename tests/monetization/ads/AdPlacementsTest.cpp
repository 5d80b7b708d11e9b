/*
 * Checks how ad placements are built from named rules and how they answer whether an ad may show.
 * The library holds rules by kind and name, the builder looks up a model's rules there and its
 * parent in the table, and the table answers queries, with a Default placement to fall back on.
 * Building and registering are separate steps, so a parent must be added to the table before its
 * child is built. Rules and checkers write to one shared list, which shows both their order and
 * the placement name they were given.
 */
#include <climits>
#include <string>
#include <vector>

#include "monetization/ads/AdAvailabilityParametersLib.h"
#include "monetization/ads/AdPlacementBuilder.h"
#include "monetization/ads/AdPlacementsController.h"
#include "platform/core/Exceptions.h"
#include "support/EngineTest.h"

using namespace Modules::Advertising;
using Modules::General::Abstraction::AdAvailabilityParameter;
using Modules::General::Abstraction::AdPlacementModel;

namespace {

class AdPlacementsTest : public testsupport::EngineTest {
protected:
    // A rule that notes its call as "name@placement" and answers `answer`.
    AdAvailabilityParameterPtr Rule(AdModule module, const std::string& name, int priority, bool answer = true) {
        return std::make_shared<AdAvailabilityParameter>(
            module, name,
            [this, name, answer](const std::string& placement) {
                calls.push_back(name + "@" + placement);
                return answer;
            },
            priority);
    }
    // Notes its call in the same form as a rule, but has no kind or priority of its own.
    AdPlacementSpec::Checker Checker(const std::string& name, bool answer = true) {
        return [this, name, answer](const std::string& placement) {
            calls.push_back(name + "@" + placement);
            return answer;
        };
    }
    std::vector<std::string> Warnings() const { return log->messages(engine::LogType::Warning); }
    std::vector<std::string> Errors() const { return log->messages(engine::LogType::Error); }

    // Filled by rules and checkers alike and not emptied by a query, so a test that asks
    // repeatedly clears it first.
    std::vector<std::string> calls;
    AdAvailabilityParametersLib lib;
    AdPlacementsController table;
};

TEST_F(AdPlacementsTest, RulesRunByPriorityAndStopAtTheFirstFalse) {
    struct Case {
        std::vector<std::pair<int, bool>> priorities;  // rule i is "r<i>"
        std::vector<std::string> expected;
        bool available;
    };
    // Lower numbers run first. The extreme values would catch an ordering based on subtraction,
    // which overflows for them. In the fourth case r1 passes, r2 answers false, and neither r0 nor
    // the checker is asked.
    const Case cases[] = {
        {{{INT_MAX, true}, {0, true}, {INT_MIN, true}}, {"r2@P", "r1@P", "r0@P", "check@P"}, true},
        {{{INT_MAX, true}, {0, true}, {INT_MIN, false}}, {"r2@P"}, false},
        {{{5, true}, {-1, false}, {7, true}}, {"r1@P"}, false},
        {{{3, true}, {1, true}, {2, false}}, {"r1@P", "r2@P"}, false},
        {{}, {"check@P"}, true},
    };
    for (const auto& c : cases) {
        calls.clear();
        AdPlacementSpec::Rules rules;
        for (size_t i = 0; i < c.priorities.size(); ++i)
            rules.push_back(
                Rule(AdModule::Interstitial, "r" + std::to_string(i), c.priorities[i].first, c.priorities[i].second));
        // The checker comes after the rules and is asked only when all of them have passed.
        AdPlacementSpec spec(AdModule::Interstitial, "P", &rules, Checker("check"));
        EXPECT_EQ(spec.IsAvailable(), c.available);
        EXPECT_EQ(calls, c.expected);
    }
    // No rules and no checker: always available.
    EXPECT_TRUE(AdPlacementSpec(AdModule::Banner, "Empty", nullptr).IsAvailable());
}

TEST_F(AdPlacementsTest, GrandchildMergesRulesAndAsksEveryCheckerWithItsOwnName) {
    // The priorities are mixed across the generations so that simple parent-first or child-first
    // order would fail. Sorted together they give first (-5), root (1), leaf (2) and mid (3).
    lib.Add({Rule(AdModule::Interstitial, "root", 1), Rule(AdModule::Interstitial, "mid", 3),
             Rule(AdModule::Interstitial, "leaf", 2), Rule(AdModule::Interstitial, "first", -5)});
    AdPlacementBuilder builder(lib, table);
    // Root, Mid and Leaf are added in this order because each later model names the one before it
    // as its parent.
    table.AddPlacement(builder.CreatePlacementSpec(
        AdPlacementModel(AdModule::Interstitial, "Root", std::vector<std::string>{"root"}, Checker("rootCheck"))));
    table.AddPlacement(builder.CreatePlacementSpec(AdPlacementModel(
        AdModule::Interstitial, "Mid", "Root", std::vector<std::string>{"mid", "first"}, Checker("midCheck", false))));
    table.AddPlacement(builder.CreatePlacementSpec(
        AdPlacementModel(AdModule::Interstitial, "Leaf", "Mid", std::vector<std::string>{"leaf"}, Checker("leaf"))));

    auto leaf = table.GetPlacement(AdModule::Interstitial, "Leaf");
    ASSERT_TRUE(leaf);
    EXPECT_EQ(leaf->PlacementModule(), AdModule::Interstitial);
    // Both halves of a composite run even after a false.
    EXPECT_FALSE(leaf->IsAvailable());
    // The merged rules run first, then the checkers from the child up to the root. The text
    // leaf@Leaf appears twice because a rule and a checker share that name. The root checker still
    // runs after the middle one has answered false.
    EXPECT_EQ(calls, (std::vector<std::string>{"first@Leaf", "root@Leaf", "leaf@Leaf", "mid@Leaf", "leaf@Leaf",
                                               "midCheck@Leaf", "rootCheck@Leaf"}));
}

TEST_F(AdPlacementsTest, ReplacedRuleReachesOnlyPlacementsBuiltAfterIt) {
    lib.Add(Rule(AdModule::Interstitial, "NoShowingSubscription", 0, true));
    AdPlacementBuilder builder(lib, table);
    AdPlacementModel model(AdModule::Interstitial, "P", std::vector<std::string>{"NoShowingSubscription"});
    // This placement is built while the first rule is in the library and keeps that rule after the
    // replacement below.
    auto before = builder.CreatePlacementSpec(model);
    // The same kind and name replace the earlier rule, which is reported as a warning and not
    // refused.
    lib.Add(Rule(AdModule::Interstitial, "NoShowingSubscription", 0, false));
    auto after = builder.CreatePlacementSpec(model);

    EXPECT_EQ(Warnings(),
              (std::vector<std::string>{"Update Interstitial placement NoShowingSubscription availability"}));
    EXPECT_TRUE(before->IsAvailable());
    EXPECT_FALSE(after->IsAvailable());
}

TEST_F(AdPlacementsTest, BuildingFaults) {
    lib.Add(Rule(AdModule::Banner, "known", 0));
    AdPlacementBuilder builder(lib, table);
    EXPECT_THROW(builder.CreatePlacementSpec(AdPlacementModel(AdModule::Banner, "P", std::vector<std::string>{"x"})),
                 engine::KeyNotFoundException);
    // The rule exists, but only for banners. Rules are looked up by kind as well as by name, so
    // another kind does not find it.
    EXPECT_THROW(
        builder.CreatePlacementSpec(AdPlacementModel(AdModule::RewardedVideo, "P", std::vector<std::string>{"known"})),
        engine::KeyNotFoundException);
    try {
        // A missing parent is an argument error that names the parent, unlike a missing rule,
        // which is a key error.
        builder.CreatePlacementSpec(AdPlacementModel(AdModule::Banner, "P", "Missing", std::nullopt));
        FAIL() << "a missing parent builds";
    } catch (const engine::ArgumentException& e) {
        EXPECT_STREQ(e.what(), "Banner placement with name Missing doesn't exist");
    }
    // An empty parent name is a root; no keys give no rules.
    auto root = builder.CreatePlacementSpec(AdPlacementModel(AdModule::Banner, "P", "", std::nullopt));
    EXPECT_TRUE(root->AdAvailabilityParameters().empty());
    EXPECT_TRUE(root->IsAvailable());
    // Building does not register.
    EXPECT_FALSE(table.GetPlacement(AdModule::Banner, "P"));
}

TEST_F(AdPlacementsTest, QueriesFallBackToDefault) {
    struct Case {
        AdModule module;
        std::string name;
        bool available;
        std::vector<std::string> warnings;
        std::vector<std::string> errors;
    };
    const std::string fallbackWarning =
        "Can't find Interstitial placement for Unknown. Default placements configuration will be used";
    // Builds a list with one rule, named Default like the placement it will belong to.
    auto defaultRules = [&](AdModule module, bool answer) {
        return AdPlacementSpec::Rules{Rule(module, "Default", 0, answer)};
    };
    // The lists are named variables because the placement is given their address.
    auto interstitialRules = defaultRules(AdModule::Interstitial, false);
    auto bannerRules = defaultRules(AdModule::Banner, true);
    table.AddPlacement(
        std::make_shared<AdPlacementSpec>(AdModule::Interstitial, "Default", &interstitialRules, nullptr));
    table.AddPlacement(std::make_shared<AdPlacementSpec>(AdModule::Banner, "Default", &bannerRules, nullptr));
    // Rewarded video gets no Default placement, so an unknown name of that kind has nothing to
    // fall back on.
    table.AddPlacement(std::make_shared<AdPlacementSpec>(AdModule::RewardedVideo, "Only", nullptr, nullptr));

    // The order matters: the second row relies on the placement stored by the first. Names are
    // case sensitive, so default is a miss and falls back with a warning, while the same miss for
    // a banner is silent. For Other the error names Default, since that was the last lookup to
    // fail.
    const Case cases[] = {
        {AdModule::Interstitial, "Unknown", false, {fallbackWarning}, {}},
        {AdModule::Interstitial, "Unknown", false, {}, {}},  // stored: no second warning
        {AdModule::Banner, "Elsewhere", true, {}, {}},
        {AdModule::Interstitial,
         "default",
         false,
         {"Can't find Interstitial placement for default. "
          "Default placements configuration will be used"},
         {}},
        {AdModule::RewardedVideo, "Only", true, {}, {}},
        {AdModule::RewardedVideo, "Other", false, {}, {"Can't find RewardedVideo placement for Default"}},
        {AdModule::None, "Any", false, {}, {"Can't find None placement for Any"}},
    };
    for (const auto& c : cases) {
        // Both lists are emptied for each row, so a row sees only its own messages. The table is
        // kept, which lets stored placements carry over.
        log->Clear();
        calls.clear();
        EXPECT_EQ(table.IsAdModuleByPlacementAvailable(c.module, c.name), c.available) << c.name;
        EXPECT_EQ(Warnings(), c.warnings) << c.name;
        EXPECT_EQ(Errors(), c.errors) << c.name;
    }
    // The fallback child runs Default's rule with its own name; GetPlacement never falls back.
    calls.clear();
    table.IsAdModuleByPlacementAvailable(AdModule::Banner, "Elsewhere");
    EXPECT_EQ(calls, std::vector<std::string>{"Default@Elsewhere"});
    // Found only because the queries above stored it. The name below was not asked for, so looking
    // it up directly gives nothing.
    EXPECT_TRUE(table.GetPlacement(AdModule::Interstitial, "Unknown"));
    EXPECT_FALSE(table.GetPlacement(AdModule::Interstitial, "Never"));
}

}  // namespace
