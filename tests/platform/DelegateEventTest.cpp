/*
 * Pins down when two delegates count as equal and how Event relies on that. An Event removes a
 * handler by comparing it with the stored ones, so a handler can be unsubscribed only through an
 * equal delegate: the same function and target, a copy, or the same key. Invoke works on the list
 * as it stood when the raise began.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Delegate.h"
#include "platform/core/Event.h"

using namespace engine;

namespace {

// Holds a pointer to the log, so several listeners write to one vector and their call order shows.
struct Listener {
    std::vector<std::string>* out;
    std::string name;
    void OnValue(int v) { out->push_back(name + ":" + std::to_string(v)); }
    void Other(int) {}
};

int g_freeCalls = 0;
void FreeHandler(int) { ++g_freeCalls; }

TEST(DelegateTest, EqualityFollowsFunctionAndTarget) {
    std::vector<std::string> out;
    Listener a{&out, "a"}, b{&out, "b"};
    EXPECT_EQ(Action<int>(&a, &Listener::OnValue), Action<int>(&a, &Listener::OnValue));
    EXPECT_FALSE(Action<int>(&a, &Listener::OnValue) == Action<int>(&b, &Listener::OnValue));
    EXPECT_FALSE(Action<int>(&a, &Listener::OnValue) == Action<int>(&a, &Listener::Other));
    EXPECT_EQ(Action<int>(&FreeHandler), Action<int>(&FreeHandler));

    Action<int> lambda = [](int) {};
    Action<int> copy = lambda;
    EXPECT_EQ(lambda, copy);
    // Each lambda expression has its own type, so one with the same body is still a different
    // handler; only copies match.
    EXPECT_FALSE(lambda == Action<int>([](int) {}));
    // Keyed delegates compare by target and key, so two separate lambdas are equal here.
    EXPECT_EQ(Action<int>::Keyed(&a, "k", [](int) {}), Action<int>::Keyed(&a, "k", [](int) {}));
    EXPECT_EQ(Action<int>(&a, &Listener::OnValue).Target(), &a);
    EXPECT_TRUE(Action<int>() == nullptr);

    Func<int(int)> twice = [](int v) { return v * 2; };
    EXPECT_EQ(twice(21), 42);
}

TEST(EventTest, RemoveMatchesByEqualityAndTakesTheLastCopy) {
    std::vector<std::string> out;
    Listener a{&out, "a"}, b{&out, "b"};
    Event<int> e;
    e += Action<int>(&a, &Listener::OnValue);
    e += Action<int>(&b, &Listener::OnValue);
    e += Action<int>(&a, &Listener::OnValue);
    // The list a, b, a loses its last entry and leaves a, b. Removing the first copy would give
    // b:1 before a:1.
    e -= Action<int>(&a, &Listener::OnValue);
    e.Invoke(1);
    EXPECT_EQ(out, (std::vector<std::string>{"a:1", "b:1"}));
    e -= Action<int>(&FreeHandler);  // not subscribed: no change
    EXPECT_EQ(e.Count(), 2);
}

TEST(EventTest, HandlersMayChangeTheListWhileItRuns) {
    Event<int> e;
    std::vector<std::string> out;
    Action<int> second = [&](int v) { out.push_back("second:" + std::to_string(v)); };
    Action<int> late = [&](int v) { out.push_back("late:" + std::to_string(v)); };
    Action<int> first;
    // Assigned after its declaration because the lambda captures first by reference and passes it
    // to the removal.
    first = [&](int v) {
        out.push_back("first:" + std::to_string(v));
        e -= first;   // itself
        e -= second;  // another: still runs in this raise (snapshot)
        e += late;    // joins from the next raise
    };
    e += first;
    e += second;
    e.Invoke(1);
    // By now the list holds only late, so this raise adds just late:2.
    e.Invoke(2);
    EXPECT_EQ(out, (std::vector<std::string>{"first:1", "second:1", "late:2"}));
}

}  // namespace
