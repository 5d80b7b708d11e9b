/*
 * Fixes the order in which the engine calls component hooks, and when objects wake, sleep and die.
 * Recorder components append to one global log while a test creates objects, toggles them or runs
 * frames; Take then hands over the entries and empties the log, so each expectation covers only
 * what happened since the previous Take. The expected lists show a frame as pending Starts, then
 * Updates, then LateUpdates, then queued destruction. Awake, OnEnable and OnDisable instead run
 * inside the call that causes them.
 */
#include <string>
#include <vector>

#include "support/EngineTest.h"

using namespace engine;

namespace {

// Shared by all recorders, so entries from different objects keep their relative order. It
// outlives a single test and must be cleared between tests.
std::vector<std::string> g_events;

// Records each hook as "<object>.<hook>".
class Recorder : public Component {
public:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override {
        // Noted before the callback runs, so hooks the callback sets off appear after this entry.
        // Update does the same.
        Note("Start");
        if (onStart) onStart(this);
    }
    void Update() override {
        Note("Update");
        if (onUpdate) onUpdate(this);
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    std::function<void(Recorder*)> onUpdate;
    std::function<void(Recorder*)> onStart;

private:
    // Uses the name of the owning object, so tests tell recorders apart by the name given to
    // Create.
    void Note(const char* hook) { g_events.push_back(name() + "." + hook); }
};

class LifecycleTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_events.clear();
    }
    // Returns the entries and leaves an empty log behind. Calling it without using the result
    // discards setup noise.
    std::vector<std::string> Take() { return std::exchange(g_events, {}); }
};

using Events = std::vector<std::string>;

TEST_F(LifecycleTest, AddComponentOnActiveObjectWakesInsideTheCall) {
    auto* go = GameObject::Create("A");
    go->AddComponent<Recorder>();
    EXPECT_EQ(Take(), (Events{"A.Awake", "A.OnEnable"}));
    engine->RunFrame();
    EXPECT_EQ(Take(), (Events{"A.Start", "A.Update", "A.LateUpdate"}));
    engine->RunFrame();
    EXPECT_EQ(Take(), (Events{"A.Update", "A.LateUpdate"}));
}

TEST_F(LifecycleTest, AddComponentOnInactiveObjectWaitsForActivation) {
    auto* go = GameObject::Create("A");
    go->SetActive(false);
    // Neither Awake nor OnEnable runs yet, and the frame below gives no Start either: the hooks
    // wait until the object is first active.
    auto* r = go->AddComponent<Recorder>();
    engine->RunFrame();
    EXPECT_EQ(Take(), Events{});
    r->SetEnabled(false);
    go->SetActive(true);
    EXPECT_EQ(Take(), (Events{"A.Awake"}));  // disabled: awake but no OnEnable
    r->SetEnabled(true);
    EXPECT_EQ(Take(), (Events{"A.OnEnable"}));
    engine->RunFrame();
    EXPECT_EQ(Take(), (Events{"A.Start", "A.Update", "A.LateUpdate"}));
}

TEST_F(LifecycleTest, SetActiveRunsDownTheHierarchyAndRespectsOwnFlags) {
    auto* parent = GameObject::Create("P");
    auto* child = GameObject::Create("C");
    auto* off = GameObject::Create("Off");
    child->transform()->SetParent(parent->transform());
    off->transform()->SetParent(parent->transform());
    // Switched off before its recorder is added, so that recorder has not been awakened when the
    // parent is toggled below. This is why its first activation gives Awake as well as OnEnable,
    // while P and C get OnEnable alone.
    off->SetActive(false);
    parent->AddComponent<Recorder>();
    child->AddComponent<Recorder>();
    off->AddComponent<Recorder>();
    engine->RunFrame();
    Take();

    parent->SetActive(false);
    EXPECT_EQ(Take(), (Events{"P.OnDisable", "C.OnDisable"}));
    // The child's own flag stays true while the parent's state overrides it, which is how the
    // child comes back when the parent does.
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    engine->RunFrame();
    EXPECT_EQ(Take(), Events{});

    parent->SetActive(true);
    EXPECT_EQ(Take(), (Events{"P.OnEnable", "C.OnEnable"}));  // "Off" stays asleep
    off->SetActive(true);
    EXPECT_EQ(Take(), (Events{"Off.Awake", "Off.OnEnable"}));
}

TEST_F(LifecycleTest, ReparentingUnderInactiveParentDisables) {
    auto* parent = GameObject::Create("P");
    parent->SetActive(false);
    auto* child = GameObject::Create("C");
    child->AddComponent<Recorder>();
    Take();
    // Moving under an inactive parent changes the effective state at once, with no SetActive on
    // the child; detaching reverses it.
    child->transform()->SetParent(parent->transform());
    EXPECT_EQ(Take(), (Events{"C.OnDisable"}));
    child->transform()->SetParent(nullptr);
    EXPECT_EQ(Take(), (Events{"C.OnEnable"}));
}

TEST_F(LifecycleTest, StartRunsOnceBeforeFirstUpdateEvenAfterReenable) {
    auto* go = GameObject::Create("A");
    auto* r = go->AddComponent<Recorder>();
    Take();
    // Disabled before any frame has run, so Start is still owed. It is paid in the frame after the
    // first re-enable; the later off and on switch repeats OnDisable and OnEnable but not Start.
    r->SetEnabled(false);
    engine->RunFrame();
    EXPECT_EQ(Take(), (Events{"A.OnDisable"}));
    r->SetEnabled(true);
    engine->RunFrame();
    r->SetEnabled(false);
    r->SetEnabled(true);
    engine->RunFrame();
    EXPECT_EQ(Take(), (Events{"A.OnEnable", "A.Start", "A.Update", "A.LateUpdate", "A.OnDisable", "A.OnEnable",
                              "A.Update", "A.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyDuringUpdateTakesEffectAfterLateUpdate) {
    auto* a = GameObject::Create("A");
    auto* b = GameObject::Create("B");
    auto* ra = a->AddComponent<Recorder>();
    b->AddComponent<Recorder>();
    Ref<GameObject> refB(b);
    // Uses up both Starts, so the frame under test shows only updates and the destruction.
    engine->RunFrame();
    Take();
    ra->onUpdate = [b](Recorder* self) {
        self->onUpdate = nullptr;
        Object::Destroy(b);
    };
    engine->RunFrame();
    // B still updates this frame; it dies after the late updates.
    EXPECT_EQ(Take(), (Events{"A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate", "B.OnDisable", "B.OnDestroy"}));
    EXPECT_FALSE(refB);
    engine->RunFrame();
    EXPECT_EQ(Take(), (Events{"A.Update", "A.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyImmediateTakesChildrenAndNullsRefsAtOnce) {
    auto* parent = GameObject::Create("P");
    auto* child = GameObject::Create("C");
    child->transform()->SetParent(parent->transform());
    auto* r = child->AddComponent<Recorder>();
    Ref<GameObject> childRef(child);
    Ref<Recorder> compRef(r);
    Take();
    // Only the child has a recorder, so both entries prove that destroying the parent reached it.
    // No frame is needed, unlike with Destroy.
    Object::DestroyImmediate(parent);
    EXPECT_EQ(Take(), (Events{"C.OnDisable", "C.OnDestroy"}));
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(compRef);
    EXPECT_EQ(compRef.get(), nullptr);
    EXPECT_EQ(engine->liveObjectCount(), 0);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesTheObject) {
    auto* go = GameObject::Create("A");
    auto* r = go->AddComponent<Recorder>();
    Take();
    // Only queues the removal: the component can still be found and gets a full frame, its first
    // Start included, before OnDisable and OnDestroy.
    Object::Destroy(r);
    EXPECT_NE(go->GetComponent<Recorder>(), nullptr);  // not yet
    engine->RunFrame();
    EXPECT_EQ(Take(), (Events{"A.Start", "A.Update", "A.LateUpdate", "A.OnDisable", "A.OnDestroy"}));
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    EXPECT_TRUE(IsAlive(go));
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForScaledTime) {
    auto* go = GameObject::Create("A");
    Ref<GameObject> ref(go);
    Object::Destroy(go, 0.5f);
    // The counts fit a step of 1/60 s: 29 frames reach about 0.483 s, short of the 0.5 s delay,
    // and the 30th reaches it.
    engine->RunFrames(29);
    EXPECT_TRUE(ref);
    engine->RunFrames(1);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, UnloadSceneKeepsPersistentRoots) {
    auto* keep = GameObject::Create("Keep");
    auto* child = GameObject::Create("KeepChild");
    child->transform()->SetParent(keep->transform());
    auto* drop = GameObject::Create("Drop");
    // Called on the child, yet the parent survives too, because persistence applies to the whole
    // tree under the root.
    Object::DontDestroyOnLoad(child);  // marks the root
    Ref<GameObject> k(keep), c(child), d(drop);
    engine->UnloadScene();
    EXPECT_TRUE(k);
    EXPECT_TRUE(c);
    EXPECT_FALSE(d);
}

class Early : public Component {
public:
    // Lower values update first. Plain declares no value and lands between -100 and 100.
    static constexpr int ExecutionOrder = -100;
    void Update() override { g_events.push_back("Early"); }
};
class Late : public Component {
public:
    static constexpr int ExecutionOrder = 100;
    void Update() override { g_events.push_back("Late"); }
};
class Plain : public Component {
public:
    // Adds the object name because two instances run in one test and their relative order matters.
    void Update() override { g_events.push_back("Plain:" + name()); }
};

// Components disabled before their Start wait for it over any number of
// frames; once enabled they start in the order they were first enabled in,
// before those enabled after them, and one enabled by another's Start waits
// for the next frame's starts.
TEST_F(LifecycleTest, StartsWaitingWhileDisabledKeepTheirOrder) {
    auto* a = GameObject::Create("A")->AddComponent<Recorder>();
    auto* b = GameObject::Create("B")->AddComponent<Recorder>();
    auto* d = GameObject::Create("D")->AddComponent<Recorder>();
    a->SetEnabled(false);
    b->SetEnabled(false);
    d->SetEnabled(false);
    for (int i = 0; i < 3; ++i) engine->RunFrame();
    auto* c = GameObject::Create("C")->AddComponent<Recorder>();
    // Runs in the middle of the Start phase: D gets OnEnable at once, but its Start and first
    // Update wait for the next frame.
    c->onStart = [d](Recorder*) { d->SetEnabled(true); };
    // Enabled before A on purpose: A still starts first, since the order comes from the first
    // enabling, not the latest.
    b->SetEnabled(true);
    a->SetEnabled(true);
    Take();
    engine->RunFrame();
    EXPECT_EQ(Take(), (Events{"A.Start", "B.Start", "C.Start", "D.OnEnable", "A.Update", "B.Update", "C.Update",
                              "A.LateUpdate", "B.LateUpdate", "C.LateUpdate"}));
    // D updates between B and C, because it was first enabled before C existed, although it
    // started last.
    engine->RunFrame();
    EXPECT_EQ(Take(), (Events{"D.Start", "A.Update", "B.Update", "D.Update", "C.Update", "A.LateUpdate", "B.LateUpdate",
                              "D.LateUpdate", "C.LateUpdate"}));
}

TEST_F(LifecycleTest, UpdateFollowsExecutionOrderThenCreationOrder) {
    // Created in the order Late, Plain, Early, Plain, so creation order alone would fail; it only
    // decides between the two Plain objects.
    GameObject::Create("1")->AddComponent<Late>();
    GameObject::Create("2")->AddComponent<Plain>();
    GameObject::Create("3")->AddComponent<Early>();
    GameObject::Create("4")->AddComponent<Plain>();
    engine->RunFrame();
    EXPECT_EQ(Take(), (Events{"Early", "Plain:2", "Plain:4", "Late"}));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
    auto* a = GameObject::Create("A");
    auto* ra = a->AddComponent<Recorder>();
    engine->RunFrame();
    ra->onUpdate = [](Recorder* self) {
        self->onUpdate = nullptr;
        GameObject::Create("N")->AddComponent<Recorder>();
    };
    Take();
    // N wakes inside A's Update but gets neither Update nor LateUpdate in this frame. In the next
    // one its Start comes before A.Update, since Starts precede the updates.
    engine->RunFrame();
    EXPECT_EQ(Take(), (Events{"A.Update", "N.Awake", "N.OnEnable", "A.LateUpdate"}));
    engine->RunFrame();
    EXPECT_EQ(Take(), (Events{"N.Start", "A.Update", "N.Update", "A.LateUpdate", "N.LateUpdate"}));
}

TEST_F(LifecycleTest, ExceptionInUpdateIsLoggedAndOthersStillRun) {
    auto* a = GameObject::Create("A");
    auto* ra = a->AddComponent<Recorder>();
    GameObject::Create("B")->AddComponent<Recorder>();
    ra->onUpdate = [](Recorder*) { throw std::runtime_error("boom"); };
    engine->RunFrame();
    EXPECT_TRUE(log->Contains(LogType::Exception, "boom"));
    // Searches the log instead of comparing it whole: what matters is that B's Update ran although
    // A's threw.
    EXPECT_NE(std::find(g_events.begin(), g_events.end(), "B.Update"), g_events.end());
}

TEST_F(LifecycleTest, DeferredAwakeWakesATreeInCreationOrder) {
    // Holds back the wake that AddComponent would otherwise do inside the call, so the tree can be
    // built and parented first. The matching End call then wakes and enables each object before
    // moving to the next: R.Awake, R.OnEnable, then C.
    engine->BeginDeferredAwake();
    auto* root = GameObject::Create("R");
    root->AddComponent<Recorder>();
    auto* child = GameObject::Create("C");
    child->transform()->SetParent(root->transform());
    child->AddComponent<Recorder>();
    EXPECT_EQ(Take(), Events{});
    engine->EndDeferredAwake();
    EXPECT_EQ(Take(), (Events{"R.Awake", "R.OnEnable", "C.Awake", "C.OnEnable"}));
}

TEST_F(LifecycleTest, LookUpsByTypeNameAndPath) {
    auto* root = GameObject::Create("Root");
    auto* body = GameObject::Create("Body");
    auto* hidden = GameObject::Create("Hidden");
    body->transform()->SetParent(root->transform());
    hidden->transform()->SetParent(body->transform());
    hidden->SetActive(false);
    auto* r = hidden->AddComponent<Recorder>();
    // Searches skip inactive objects unless true is passed, so the recorder on Hidden is found
    // only by the second call.
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(true), r);
    // The search upwards begins at the object itself, so it returns Hidden's own transform, not
    // Body's.
    EXPECT_EQ(hidden->GetComponentInParent<Transform>(true), hidden->transform());
    EXPECT_EQ(GameObject::Find("Body"), body);
    EXPECT_EQ(GameObject::Find("Root/Body"), body);
    EXPECT_EQ(GameObject::Find("Hidden"), nullptr);
    // The path is relative to this transform, and an inactive object is found, unlike with
    // GameObject::Find above.
    EXPECT_EQ(root->transform()->Find("Body/Hidden"), hidden->transform());
    EXPECT_EQ(engine->FindObjectOfType<Recorder>(), nullptr);
    EXPECT_EQ(engine->FindObjectOfType<Recorder>(true), r);
}

}  // namespace

namespace {

class SelfDestroying : public engine::Component {
public:
    // Awake runs inside AddComponent, so the component is already gone when that call is about to
    // return. It returns null rather than a dangling pointer, and callers adding such a type must
    // check for that.
    void Awake() override { engine::Object::DestroyImmediate(this); }
};

class SelfDestroyTest : public testsupport::EngineTest {};

TEST_F(SelfDestroyTest, AComponentThatDestroysItselfInAwakeIsNotHandedOut) {
    auto* go = engine::GameObject::Create("A");
    EXPECT_EQ(go->AddComponent<SelfDestroying>(), nullptr);
    EXPECT_EQ(go->GetComponent<SelfDestroying>(), nullptr);
    // Runs a frame to exercise the engine's hook lists after the component has vanished halfway
    // through being added.
    engine->RunFrame();
}

}  // namespace
