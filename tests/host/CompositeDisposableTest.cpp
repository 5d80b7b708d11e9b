/*
 * Fills a CompositeDisposable with probes that write their names to a journal, then checks the
 * order of disposal and which calls are refused afterwards. Items are disposed in the order they
 * were added, and the composite counts as disposed only once a walk reaches its end. A walk cut
 * short by an exception leaves the list whole, so the next one starts again from the first item.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "host/CompositeDisposable.h"
#include "platform/core/Exceptions.h"

using Modules::Trellis::CompositeDisposable;
using Modules::Trellis::IDisposable;

namespace {

// Writes its name before it may throw, so a failed attempt is journalled too. It holds the journal
// by reference, which must therefore outlive the probe.
struct Probe : IDisposable {
    Probe(std::string name, std::vector<std::string>& journal, bool fail = false)
        : name(std::move(name)), journal(journal), fail(fail) {}
    void Dispose() override {
        journal.push_back(name);
        if (fail) {
            // Cleared before the throw, so a probe fails once and the next walk gets past it.
            fail = false;
            throw std::runtime_error("dispose failed");
        }
    }
    std::string name;
    std::vector<std::string>& journal;
    bool fail;
};

TEST(CompositeDisposableTest, KeepsItemsInOrderAndIgnoresNone) {
    std::vector<std::string> journal;
    auto a = std::make_shared<Probe>("a", journal);
    auto b = std::make_shared<Probe>("b", journal);
    CompositeDisposable composite(2);
    composite.Add(a);
    composite.Add(nullptr);
    composite.Add(b);
    composite.Add(a);
    // The null is skipped but the second a is kept: duplicates count, giving a, b, a.
    EXPECT_EQ(composite.Count(), 3);
    EXPECT_FALSE(composite.Contains(nullptr));
    EXPECT_FALSE(composite.Remove(nullptr));
    EXPECT_TRUE(composite.Remove(a));  // the first of the two
    std::vector<CompositeDisposable::Item> copy(4);
    composite.CopyTo(copy, 1);
    EXPECT_EQ(copy, (std::vector<CompositeDisposable::Item>{nullptr, b, a, nullptr}));
    // Two items from index 3 would need five slots, and the target has four.
    EXPECT_THROW(composite.CopyTo(copy, 3), engine::ArgumentException);
    std::vector<CompositeDisposable::Item> seen(composite.begin(), composite.end());
    EXPECT_EQ(seen, (std::vector<CompositeDisposable::Item>{b, a}));
}

TEST(CompositeDisposableTest, DisposesFirstAddedFirstOnceThenRefusesUse) {
    std::vector<std::string> journal;
    CompositeDisposable composite(
        {std::make_shared<Probe>("a", journal), nullptr, std::make_shared<Probe>("b", journal)});
    composite.Dispose();
    composite.Dispose();
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(composite.Count(), 0);
    const std::vector<std::function<void()>> uses = {
        [&] { composite.Add(std::make_shared<Probe>("c", journal)); },
        [&] { composite.Remove(nullptr); },
        [&] { composite.Contains(nullptr); },
        [&] { composite.Clear(); },
        [&] {
            std::vector<CompositeDisposable::Item> out(1);
            composite.CopyTo(out, 0);
        },
        [&] { composite.begin(); },
    };
    for (const auto& use : uses) {
        try {
            use();
            ADD_FAILURE() << "expected ObjectDisposedException";
        } catch (const engine::ObjectDisposedException& e) {
            EXPECT_EQ(e.ObjectName(), "CompositeDisposable");
        }
    }
}

TEST(CompositeDisposableTest, AFailedDisposalKeepsTheListForAnotherWalk) {
    std::vector<std::string> journal;
    CompositeDisposable composite;
    composite.Add(std::make_shared<Probe>("a", journal));
    composite.Add(std::make_shared<Probe>("b", journal, true));
    composite.Add(std::make_shared<Probe>("c", journal));
    EXPECT_THROW(composite.Dispose(), std::runtime_error);
    EXPECT_EQ(composite.Count(), 3);
    composite.Dispose();
    // The first walk stops at b, and the second disposes a again before it reaches c. Items in a
    // composite must therefore tolerate a repeated Dispose.
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "b", "a", "b", "c"}));
    EXPECT_TRUE(composite.IsDisposed());
}

}  // namespace
