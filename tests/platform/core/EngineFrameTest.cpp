#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/AllocationCounter.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

std::vector<std::string> g_calls;

class Ticker : public Component {
public:
    int updates = 0, lates = 0, guis = 0;
    void Update() override { ++updates; }
    void LateUpdate() override { ++lates; }
    void OnGUI() override { ++guis; }

    Routine EveryFrame() {
        for (;;) co_await NextFrame();
    }
    Routine Timed() {
        for (;;) {
            co_await WaitForSeconds(0.05);
            co_await EndOfFrame();
        }
    }
};

// Names its calls; `hook` runs inside Update.
class Named : public Component {
public:
    std::function<void(Named*)> hook;
    void Update() override {
        g_calls.push_back(name());
        if (hook) hook(this);
    }
};

class Other : public Component {
public:
    void Update() override { g_calls.push_back("other:" + name()); }
};

class NoHooks : public Component {};

// Its Update comes from the type between it and Component.
class InheritsUpdate : public Named {};

// An overload set named Update: the frame's one is still called.
class Overloaded : public Component {
public:
    int updates = 0;
    void Update() override { ++updates; }
    void Update(float) { updates += 100; }
};

class EngineFrameTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_calls.clear();
    }
};

TEST_F(EngineFrameTest, AWarmFrameAllocatesNothing) {
    std::vector<Ticker*> tickers;
    for (int i = 0; i < 200; ++i) {
        auto* t = GameObject::Create("T")->AddComponent<Ticker>();
        t->StartCoroutine(i % 2 ? t->EveryFrame() : t->Timed());
        tickers.push_back(t);
    }
    GameObject::Create("Plain")->AddComponent<NoHooks>();
    auto* later = GameObject::Create("Later");
    Object::Destroy(later, 1000.0f);  // a timed destroy stays pending
    tickers[3]->SetEnabled(false);
    int hookCalls = 0;
    engine->AddFrameHook(FramePhase::Render, [&hookCalls] { ++hookCalls; });
    engine->RunFrames(5);

    testsupport::AllocationCounter allocations;
    engine->RunFrames(30);
    EXPECT_EQ(allocations.count(), 0u);
    EXPECT_EQ(tickers[0]->updates, 35);
    EXPECT_EQ(tickers[0]->lates, 35);
    EXPECT_EQ(tickers[0]->guis, 35);
    EXPECT_EQ(tickers[3]->updates, 0);
    EXPECT_EQ(hookCalls, 35);
    EXPECT_EQ(engine->runningRoutineCount(), 200);
    EXPECT_TRUE(IsAlive(later));
}

TEST_F(EngineFrameTest, RunsOfOneTypeKeepOrderAndSeeChangesMadeDuringTheWalk) {
    // Same-type neighbours are called as one run: a change made by one of
    // them must still reach the ones after it in the same walk.
    std::vector<Named*> n;
    for (const char* name : {"a", "b", "c", "d"}) n.push_back(GameObject::Create(name)->AddComponent<Named>());
    GameObject::Create("x")->AddComponent<Other>();
    auto made = std::make_unique<Named>();  // added untyped: called through its virtual Update
    GameObject::Create("e")->AddComponent(std::move(made));
    engine->RunFrame();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a", "b", "c", "d", "other:x", "e"}));

    g_calls.clear();
    n[0]->hook = [&](Named*) { n[1]->SetEnabled(false); };
    n[2]->hook = [&](Named* self) {
        Object::DestroyImmediate(n[3]->gameObject());
        self->hook = nullptr;
    };
    engine->RunFrame();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a", "c", "other:x", "e"}));

    g_calls.clear();
    n[0]->hook = [&](Named*) { n[1]->SetEnabled(true); };
    engine->RunFrame();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a", "b", "c", "other:x", "e"}));
}

TEST_F(EngineFrameTest, OnlyTypesWithTheirOwnHookJoinItsCallList) {
    static_assert(!detail::HasOwnUpdate<NoHooks>() && !detail::HasOwnLateUpdate<Named>());
    static_assert(detail::HasOwnUpdate<InheritsUpdate>() && detail::HasOwnUpdate<Overloaded>());
    static_assert(detail::HasOwnLateUpdate<Ticker>() && detail::HasOwnOnGUI<Ticker>());
    GameObject::Create("inherits")->AddComponent<InheritsUpdate>();
    auto* overloaded = GameObject::Create("overloaded")->AddComponent<Overloaded>();
    GameObject::Create("none")->AddComponent<NoHooks>();
    engine->RunFrames(2);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"inherits", "inherits"}));
    EXPECT_EQ(overloaded->updates, 2);
}

TEST_F(EngineFrameTest, TheWalkStepsOverInactiveObjectsAndMeetsThoseWokenAheadOfIt) {
    // Enough objects that the live ones lie in several words of the walk's
    // bits, most of them inactive.
    // Started first, so waking one again makes it live at once.
    std::vector<Named*> n;
    for (int i = 0; i < 200; ++i) n.push_back(GameObject::Create(std::to_string(i))->AddComponent<Named>());
    engine->RunFrame();
    for (int i = 0; i < 200; ++i) n[static_cast<std::size_t>(i)]->gameObject()->SetActive(i % 50 == 0);
    g_calls.clear();
    engine->RunFrame();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"0", "50", "100", "150"}));

    // Woken during the walk: one ahead of it is called in the same frame,
    // one behind it from the next; one put to sleep ahead of it is not.
    g_calls.clear();
    n[50]->hook = [&](Named* self) {
        n[130]->gameObject()->SetActive(true);
        n[7]->gameObject()->SetActive(true);
        n[150]->gameObject()->SetActive(false);
        self->hook = nullptr;
    };
    engine->RunFrame();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"0", "50", "100", "130"}));
    g_calls.clear();
    engine->RunFrame();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"0", "7", "50", "100", "130"}));

    // A component made during the walk keeps its place after the others of its order.
    g_calls.clear();
    n[0]->hook = [&](Named* self) {
        GameObject::Create("new")->AddComponent<Named>();
        self->hook = nullptr;
    };
    engine->RunFrames(2);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"0", "7", "50", "100", "130", "0", "7", "50", "100", "130", "new"}));
}

TEST_F(EngineFrameTest, AThrowInARunIsLoggedAndTheRestOfTheRunStillRuns) {
    std::vector<Named*> n;
    for (const char* name : {"a", "b", "c"}) n.push_back(GameObject::Create(name)->AddComponent<Named>());
    n[1]->hook = [](Named*) { throw std::runtime_error("b failed"); };
    engine->RunFrames(2);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a", "b", "c", "a", "b", "c"}));
    EXPECT_EQ(log->messages(LogType::Exception).size(), 2u);
    EXPECT_TRUE(log->Contains(LogType::Exception, "b failed"));
}

class DisableStarter : public Component {
public:
    static inline int steps = 0;
    void OnDisable() override { StartCoroutine(Step()); }
    Routine Step() {
        for (;;) {
            ++steps;
            co_await NextFrame();
        }
    }
};

TEST_F(EngineFrameTest, ARoutineStartedWhileAComponentIsDestroyedDiesWithIt) {
    DisableStarter::steps = 0;
    auto* go = GameObject::Create("G");
    auto* c = go->AddComponent<DisableStarter>();
    engine->RunFrame();
    Object::DestroyImmediate(c);  // OnDisable runs on a still active object
    EXPECT_EQ(DisableStarter::steps, 1);
    engine->RunFrames(3);
    EXPECT_EQ(DisableStarter::steps, 1);
    EXPECT_EQ(engine->runningRoutineCount(), 0);
}

TEST_F(EngineFrameTest, StopCoroutineOnlyStopsTheCallersOwn) {
    auto* a = GameObject::Create("A")->AddComponent<Ticker>();
    auto* b = GameObject::Create("B")->AddComponent<Ticker>();
    Coroutine ra = a->StartCoroutine(a->EveryFrame());
    Coroutine rb = b->StartCoroutine(b->EveryFrame());
    Coroutine rb2 = b->StartCoroutine(b->Timed());
    a->StopCoroutine(rb);
    EXPECT_EQ(engine->runningRoutineCount(), 3);
    b->StopCoroutine(rb);
    EXPECT_EQ(engine->runningRoutineCount(), 2);
    b->StopAllCoroutines();
    EXPECT_EQ(engine->runningRoutineCount(), 1);
    engine->RunFrame();
    a->StopCoroutine(ra);
    EXPECT_EQ(engine->runningRoutineCount(), 0);
    (void)rb2;
}

TEST_F(EngineFrameTest, ManyDestructionsKeepLookUpsAndOrderRight) {
    // Enough objects, destroyed one at a time outside a frame, that the
    // object and call lists are compacted several times on the way.
    std::vector<GameObject*> objects;
    for (int i = 0; i < 64; ++i) {
        auto* go = GameObject::Create("o" + std::to_string(i));
        go->AddComponent<Named>();
        objects.push_back(go);
    }
    for (int i = 0; i < 64; ++i) {
        if (i % 4 != 3) Object::DestroyImmediate(objects[i]);
    }
    std::vector<std::string> names;
    for (GameObject* go : engine->AllObjects()) names.push_back(go->name());
    std::vector<std::string> expected;
    for (int i = 3; i < 64; i += 4) expected.push_back("o" + std::to_string(i));
    EXPECT_EQ(names, expected);
    EXPECT_EQ(engine->liveObjectCount(), 16);
    EXPECT_EQ(GameObject::Find("o7"), objects[7]);
    EXPECT_EQ(GameObject::Find("o8"), nullptr);

    engine->RunFrame();
    EXPECT_EQ(g_calls, expected);
    // What is left can still be destroyed, from a frame or at once.
    for (int i = 3; i < 32; i += 4) Object::Destroy(objects[i]);
    Object::DestroyImmediate(objects[63]);
    engine->RunFrame();  // the deferred ones go after this frame's updates
    g_calls.clear();
    engine->RunFrame();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"o35", "o39", "o43", "o47", "o51", "o55", "o59"}));
    EXPECT_EQ(engine->liveObjectCount(), 7);
    EXPECT_EQ(engine->FindObjectOfType<Named>()->name(), "o35");
}

class alignas(64) Aligned : public Component {
public:
    float lane[16] = {};
    void Update() override { lane[0] += 1.0f; }
};

class Big : public Component {
public:
    char bytes[4000] = {};
    void Update() override { bytes[3999] = 1; }
};

TEST_F(EngineFrameTest, ComponentsOfEverySizeAndAlignmentLiveAndDie) {
    // Small ones share blocks, over-aligned and large ones use the heap.
    std::vector<GameObject*> objects;
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 40; ++i) {
            auto* go = GameObject::Create("o");
            auto* a = go->AddComponent<Aligned>();
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(a) % 64, 0u);
            go->AddComponent<Big>();
            go->AddComponent<Named>();
            objects.push_back(go);
        }
        engine->RunFrame();
        for (auto* go : objects) {
            EXPECT_EQ(go->GetComponent<Aligned>()->lane[0], 1.0f);
            EXPECT_EQ(go->GetComponent<Big>()->bytes[3999], 1);
            Object::DestroyImmediate(go);
        }
        objects.clear();
    }
    EXPECT_EQ(engine->liveObjectCount(), 0);
}

}  // namespace
