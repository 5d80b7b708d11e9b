/*
 * Tests the helpers for vectors, sets, linked lists and two-dimensional arrays. Most cases concern
 * the edges: empty or null containers, indexes out of range, duplicates, and a container passed to
 * itself. Random helpers take a generator of the form (low, high), which lets tests fix the
 * outcome; the fixtures on EngineTest cover the engine's own random source and references to
 * destroyed objects.
 */
#include <list>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/utilities/ArrayExtension.h"
#include "framework/utilities/HashSetExtensions.h"
#include "framework/utilities/LinkedListExtensions.h"
#include "framework/utilities/ListExtensions.h"
#include "support/EngineTest.h"

namespace {

using Strings = std::vector<std::string>;

// An empty list yields a value-initialised element, 0 or an empty string. The generator must not
// be called then, since the range [0, 0) holds no valid index.
TEST(ArrayExtensionTest, FirstLastAndRandomOnEmptyListsGiveTheDefault) {
    const std::vector<int> empty;
    int calls = 0;
    auto counting = [&](int, int) {
        ++calls;
        return 0;
    };
    EXPECT_EQ(ArrayExtension::FirstObject(empty), 0);
    EXPECT_EQ(ArrayExtension::LastObject(Strings{}), "");
    EXPECT_EQ(ArrayExtension::RandomObject(empty, counting), 0);
    EXPECT_EQ(calls, 0);

    const Strings abc{"a", "b", "c"};
    EXPECT_EQ(ArrayExtension::FirstObject(abc), "a");
    EXPECT_EQ(ArrayExtension::LastObject(abc), "c");
    int seenMax = -1;
    EXPECT_EQ(ArrayExtension::RandomObject(abc,
                                           [&](int lo, int hi) {
                                               seenMax = hi;
                                               return lo + 1;
                                           }),
              "b");
    EXPECT_EQ(seenMax, 3);  // the range is [0, count)
}

// With a generator that returns 0, the last element of the shrinking range is swapped with the
// first: a b c becomes c b a for n = 3, then b c a for n = 2.
TEST(ArrayExtensionTest, ShuffleIsFisherYatesFromTheEnd) {
    Strings list{"a", "b", "c"};
    ArrayExtension::Shuffle(list, [](int, int) { return 0; });
    EXPECT_EQ(list, (Strings{"b", "c", "a"}));

    // The generator sees the shrinking upper bounds n = 3, 2.
    std::vector<int> bounds;
    Strings four{"a", "b", "c", "d"};
    ArrayExtension::Shuffle(four, [&](int, int hi) {
        bounds.push_back(hi);
        return hi - 1;  // swap with itself: unchanged
    });
    // Four elements take three draws, with upper bounds 4, 3 and 2. A single remaining element
    // needs no draw, so the bound 1 is never passed.
    EXPECT_EQ(bounds, (std::vector<int>{4, 3, 2}));
    EXPECT_EQ(four, (Strings{"a", "b", "c", "d"}));
}

// The result is the elements of the first list missing from the second, followed by those of the
// second missing from the first. Membership alone decides, not the number of copies: both 2s
// vanish in the first case because the other list holds one.
TEST(ArrayExtensionTest, DiffKeepsOrderAndDuplicates) {
    struct Case {
        std::vector<int> a, b, expected;
    };
    const Case cases[] = {
        {{1, 2, 2, 3}, {2, 4}, {1, 3, 4}},
        {{1, 1}, {}, {1, 1}},
        {{}, {5, 5}, {5, 5}},
        {{3, 1}, {1, 3}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ArrayExtension::Diff(c.a, c.b), c.expected);
}

// An index past the end appends and a negative one inserts at the front, so 10 acts as 3 and -2 as
// 0. An element already present leaves the list unchanged whatever the index.
TEST(ArrayExtensionTest, InsertExclusiveClampsTheIndexAndRefusesDuplicates) {
    struct Case {
        int index;
        std::string element;
        bool added;
        Strings expected;
    };
    const Case cases[] = {
        {10, "x", true, {"a", "b", "c", "x"}}, {3, "x", true, {"a", "b", "c", "x"}},
        {-2, "x", true, {"x", "a", "b", "c"}}, {1, "x", true, {"a", "x", "b", "c"}},
        {0, "b", false, {"a", "b", "c"}},
    };
    for (const Case& c : cases) {
        Strings list{"a", "b", "c"};
        EXPECT_EQ(ArrayExtension::InsertExclusive(list, c.index, c.element), c.added) << c.index;
        EXPECT_EQ(list, c.expected) << c.index;
    }
}

TEST(ArrayExtensionTest, AddExclusiveAndAddRangeExclusive) {
    Strings list{"a"};
    EXPECT_FALSE(ArrayExtension::AddExclusive(list, std::string("a")));
    EXPECT_TRUE(ArrayExtension::AddExclusive(list, std::string("b")));
    // Each element is checked against the list as it grows, so the second "c" is refused although
    // the original list had none.
    ArrayExtension::AddRangeExclusive(list, Strings{"b", "c", "c", "d"});
    EXPECT_EQ(list, (Strings{"a", "b", "c", "d"}));
    ArrayExtension::AddRangeExclusive(list, list);  // a list onto itself adds nothing
    EXPECT_EQ(list, (Strings{"a", "b", "c", "d"}));
}

// Returning true from the callable means stop, and the element that returned it has already been
// visited.
TEST(ArrayExtensionTest, ForEachStopsAfterTheFirstTrue) {
    std::vector<int> seen;
    ArrayExtension::ForEach(std::vector<int>{1, 2, 3, 4}, [&](int v) {
        seen.push_back(v);
        return v == 2;
    });
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
    // An empty std::function would throw when called, so ForEach has to test for it before the
    // loop.
    ArrayExtension::ForEach(std::vector<int>{1}, std::function<bool(int)>{});  // empty callable: nothing
}

// InitWith discards the old contents and adds count values, so four 9s become two 7s. FillWith
// keeps the size and overwrites each slot. Both accept a value, a callable without arguments, or a
// callable that receives the index.
TEST(ArrayExtensionTest, InitWithAndFillWithTheThreeForms) {
    std::vector<int> list{9, 9, 9, 9};
    EXPECT_EQ(ArrayExtension::InitWith(list, 7, 2), (std::vector<int>{7, 7}));
    int counter = 10;
    EXPECT_EQ(ArrayExtension::InitWith(
                  list, [&] { return counter++; }, 3),
              (std::vector<int>{10, 11, 12}));
    EXPECT_EQ(ArrayExtension::InitWith(
                  list, [](int i) { return i * i; }, 4),
              (std::vector<int>{0, 1, 4, 9}));
    std::set<int> set{5};
    // The old 5 is cleared first. The four results 0, 1, 0, 1 then collapse to two elements, as a
    // set keeps no duplicates.
    EXPECT_EQ(ArrayExtension::InitWith(
                  set, [](int i) { return i % 2; }, 4),
              (std::set<int>{0, 1}));

    std::vector<std::string> array(3);
    EXPECT_EQ(ArrayExtension::FillWith(array, std::string("z")), (Strings{"z", "z", "z"}));
    EXPECT_EQ(ArrayExtension::FillWith(array, [](int i) { return std::to_string(i); }), (Strings{"0", "1", "2"}));
}

TEST(ArrayExtensionTest, TwoDimensionalFillRunsTheFirstIndexFastest) {
    Array2D<int> grid(2, 3);
    int counter = 0;
    ArrayExtension::FillWith(grid, [&] { return counter++; });
    // Counting with x fastest gives cell (x, y) the value y * 2 + x, for example 5 at (1, 2). A
    // fill that ran y fastest would put 1 at (0, 1) instead of 2.
    const int expected[3][2] = {{0, 1}, {2, 3}, {4, 5}};  // [y][x]
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 2; ++x) EXPECT_EQ(grid(x, y), expected[y][x]) << x << "," << y;
    }
    ArrayExtension::FillWith(grid, [](int x, int y) { return x * 10 + y; });
    EXPECT_EQ(grid(1, 2), 12);
    ArrayExtension::FillWith(grid, 4);
    EXPECT_EQ(grid(0, 0), 4);
}

// An array fits if its length equals the desired one or, with atLeast, exceeds it. Otherwise it is
// replaced by a zeroed array of exactly the desired length; old elements are not carried over,
// even when growing from 5 to 7.
TEST(ArrayExtensionTest, EnsureLengthKeepsAFittingArrayAndReplacesOthers) {
    struct Case {
        int desired;
        bool atLeast;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {3, true, {1, 2, 3, 4, 5}},
        {5, false, {1, 2, 3, 4, 5}},
        {3, false, {0, 0, 0}},
        {7, true, {0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        std::vector<int> array{1, 2, 3, 4, 5};
        const int* before = array.data();
        std::vector<int>& result = ArrayExtension::EnsureLength(array, c.desired, c.atLeast);
        EXPECT_EQ(&result, &array);
        EXPECT_EQ(array, c.expected) << c.desired << " " << c.atLeast;
        // An expected size of 5 marks the cases where the array is kept. Comparing the data
        // pointer shows it was not rebuilt with equal contents.
        if (c.expected.size() == 5) {
            EXPECT_EQ(array.data(), before);  // untouched, not reallocated
        }
    }
}

// The source is const and the result is a separate list. An index outside the list removes nothing
// instead of throwing.
TEST(ArrayExtensionTest, RemoveAt) {
    const Strings abc{"a", "b", "c"};
    EXPECT_EQ(ArrayExtension::RemoveAt(abc, 1), (Strings{"a", "c"}));
    EXPECT_EQ(ArrayExtension::RemoveAt(abc, 3), abc);
    EXPECT_EQ(ArrayExtension::RemoveAt(abc, -1), abc);
}

class RandomObjectsTest : public testsupport::EngineTest {};

// The requested count is clamped to between 1 and the size of the source, so 0 and -4 still draw
// one element. An empty source is the exception and gives an empty result.
TEST_F(RandomObjectsTest, ClampsTheCountAndDrawsWithoutRepetition) {
    engine::Random::InitState(7);
    const std::vector<int> source{1, 2, 3, 4, 5};
    struct Case {
        int requested;
        std::size_t size;
    };
    for (Case c : {Case{3, 3}, Case{0, 1}, Case{-4, 1}, Case{99, 5}}) {
        std::vector<int> picked = ArrayExtension::RandomObjects(source, c.requested);
        ASSERT_EQ(picked.size(), c.size) << c.requested;
        // Sorting brings repeated picks side by side for adjacent_find, and std::includes needs
        // sorted input on both sides.
        std::sort(picked.begin(), picked.end());
        EXPECT_TRUE(std::adjacent_find(picked.begin(), picked.end()) == picked.end());
        EXPECT_TRUE(std::includes(source.begin(), source.end(), picked.begin(), picked.end()));
    }
    EXPECT_TRUE(ArrayExtension::RandomObjects(std::vector<int>{}, 0).empty());
    EXPECT_TRUE(ArrayExtension::RandomObjects(std::list<int>{}, 3).empty());
}

TEST_F(RandomObjectsTest, DefaultGeneratorUsesTheEngineRange) {
    // A source that always yields 0 makes Range return its minimum.
    engine::Random::SetSource([] { return 0u; });
    EXPECT_EQ(ArrayExtension::RandomObject(Strings{"a", "b"}), "a");
    Strings list{"a", "b", "c"};
    ArrayExtension::Shuffle(list);
    EXPECT_EQ(list, (Strings{"b", "c", "a"}));
}

class EngineObjectListTest : public testsupport::EngineTest {};

TEST_F(EngineObjectListTest, ArrayContainsAndArrayEqualTreatDestroyedAsNull) {
    using ObjRef = engine::Ref<engine::GameObject>;
    engine::GameObject* a = engine::GameObject::Create("a");
    engine::GameObject* b = engine::GameObject::Create("b");
    engine::GameObject* dead = engine::GameObject::Create("dead");
    const std::vector<ObjRef> list{a, dead};
    // The reference is taken while the object is alive, so after the destroy it is a stale
    // reference rather than one that was null from the start.
    ObjRef deadRef = dead;
    engine::Object::DestroyImmediate(dead);

    EXPECT_TRUE(ArrayExtension::ArrayContains(list, ObjRef(a)));
    EXPECT_FALSE(ArrayExtension::ArrayContains(list, ObjRef(b)));
    EXPECT_FALSE(ArrayExtension::ArrayContains(list, deadRef));  // a destroyed value is null
    EXPECT_FALSE(ArrayExtension::ArrayContains(list, ObjRef()));
    EXPECT_FALSE(ArrayExtension::ArrayContains(static_cast<const std::vector<ObjRef>*>(nullptr), ObjRef(a)));

    // Lengths must match, then elements are compared by position. The check is not symmetric: a
    // null or destroyed element in the first list is skipped, while one in the second list does
    // not match a live element in the first.
    struct Case {
        std::vector<ObjRef> first, second;
        bool equal;
    };
    const Case cases[] = {
        {{a, b}, {a, b}, true},        {{a, b}, {b, a}, false},
        {{a}, {a, b}, false},          {{deadRef, b}, {a, b}, true},  // a dead element of the first list is skipped
        {{a, b}, {a, deadRef}, false}, {{ObjRef(), b}, {a, b}, true},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(ArrayExtension::ArrayEqual(cases[i].first, cases[i].second), cases[i].equal) << "case " << i;
    }
    EXPECT_FALSE(ArrayExtension::ArrayEqual(&list, static_cast<const std::vector<ObjRef>*>(nullptr)));
}

// First and Last return a default value for a null or empty list, but Peek and Dequeue throw, so
// queue users must check for emptiness. Enqueue adds at the back and Dequeue takes from the front.
TEST(ListExtensionsTest, NullAwareReadsAndQueueUse) {
    const std::vector<int>* none = nullptr;
    EXPECT_TRUE(ListExtensions::IsNullOrEmpty(none));
    EXPECT_TRUE(ListExtensions::IsNullOrEmpty(std::vector<int>{}));
    EXPECT_EQ(ListExtensions::First(none), 0);
    EXPECT_EQ(ListExtensions::Last(Strings{}), "");

    Strings queue;
    ListExtensions::Enqueue(queue, "a");
    ListExtensions::Enqueue(queue, "b");
    EXPECT_EQ(ListExtensions::First(queue), "a");
    EXPECT_EQ(ListExtensions::Last(queue), "b");
    EXPECT_EQ(ListExtensions::Peek(queue), "a");
    EXPECT_EQ(ListExtensions::Dequeue(queue), "a");
    EXPECT_EQ(ListExtensions::Dequeue(queue), "b");
    EXPECT_THROW(ListExtensions::Peek(queue), std::out_of_range);
    EXPECT_THROW(ListExtensions::Dequeue(queue), std::out_of_range);
}

// std::set enumerates in sorted order, so the indexes follow a, b, c rather than the order of
// insertion. An index outside the set, or a null set, gives a default value.
TEST(HashSetExtensionsTest, ItemAtIndexLinearFollowsTheEnumerationOrder) {
    std::set<std::string> set;
    HashSetExtensions::AddRange(set, Strings{"c", "a"});
    HashSetExtensions::AddRangeIfNotContains(set, Strings{"b", "a"});
    HashSetExtensions::AddIfNotContains(set, std::string("a"));
    ASSERT_EQ(set.size(), 3u);
    struct Case {
        int index;
        std::string expected;
    };
    for (const Case& c : {Case{0, "a"}, Case{2, "c"}, Case{3, ""}, Case{-1, ""}}) {
        EXPECT_EQ(HashSetExtensions::ItemAtIndexLinear(set, c.index), c.expected) << c.index;
    }
    const std::set<int>* none = nullptr;
    EXPECT_TRUE(HashSetExtensions::IsNullOrEmpty(none));
    EXPECT_EQ(HashSetExtensions::ItemAtIndexLinear(none, 0), 0);
}

TEST(LinkedListExtensionsTest, AddRangeAsLastAppendsInOrderAlsoOntoItself) {
    std::list<int> list{1};
    EXPECT_FALSE(LinkedListExtensions::IsNullOrEmpty(list));
    EXPECT_TRUE(LinkedListExtensions::IsNullOrEmpty(static_cast<const std::list<int>*>(nullptr)));
    LinkedListExtensions::AddRangeAsLast(list, std::vector<int>{2, 3});
    EXPECT_EQ(list, (std::list<int>{1, 2, 3}));
    // Appending a list to itself must stop at the original last element. A loop running until
    // end() would keep meeting the nodes it had just added and never finish.
    LinkedListExtensions::AddRangeAsLast(list, list);
    EXPECT_EQ(list, (std::list<int>{1, 2, 3, 1, 2, 3}));
}

}  // namespace
