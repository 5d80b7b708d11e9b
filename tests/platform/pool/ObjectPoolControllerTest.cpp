/*
 * Checks the life of pooled copies: made from an original, parked when given back, and handed out
 * again. Copies are taken through Take and given back through ObjectPoolController::Destroy, which
 * parks them under a common root or, for originals that are not poolable, destroys them. Two
 * loaded templates cover both kinds: voice is poolable and thud is not. VoiceProbe counts how
 * often a copy is switched on and off, which shows whether it was reused or parked twice.
 */
#include <gtest/gtest.h>

#include <set>

#include "SourcePaths.h"
#include "platform/core/Application.h"
#include "platform/pool/ObjectPoolController.h"
#include "platform/pool/PoolableObject.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/Resources.h"
#include "support/EngineTest.h"

namespace enginepooltest {

using engine::GameObject;
using engine::ObjectPoolController;
using engine::Quaternion;
using engine::Ref;
using engine::Vector3;

// Counts its activations and where it was when switched on; like a sound
// object, it can give its object back when switched off.
class VoiceProbe : public engine::Component {
public:
    int enables = 0;
    int disables = 0;
    Vector3 enabledAt;
    bool returnOnDisable = false;

    void OnEnable() override {
        ++enables;
        // Recorded at the moment of switching on, so a copy that is placed only afterwards would
        // show its old position here.
        enabledAt = transform()->position();
    }
    void OnDisable() override {
        ++disables;
        // Gives the object back while it is still being switched off, so the pool is entered from
        // within the deactivation.
        if (returnOnDisable) ObjectPoolController::Destroy(gameObject());
    }
};
ENGINE_REGISTER_COMPONENT(VoiceProbe);

namespace {

class ObjectPoolControllerTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        // The base sets up the engine first, and the data path must be set before the templates
        // are loaded by name.
        EngineTest::SetUp();
        engine::Application::SetDataPath(GAME_TEST_DATA_DIR "/platform/pool/data");
        voice = engine::Resources::Load<engine::Template>("Voice");
        thud = engine::Resources::Load<engine::Template>("Thud");
        // Without both templates no test can go on, so a failed load stops here.
        ASSERT_TRUE(voice && thud);
    }
    static GameObject* Take(const engine::Object* original, Vector3 at = {}) {
        return ObjectPoolController::Instantiate(original, at, Quaternion::identity());
    }
    static VoiceProbe* Probe(GameObject* go) { return go->GetComponent<VoiceProbe>(); }

    engine::Template* voice = nullptr;
    engine::Template* thud = nullptr;
};

TEST_F(ObjectPoolControllerTest, CopiesOfOtherOriginalsAreMadeAndDestroyed) {
    EXPECT_FALSE(ObjectPoolController::IsPoolable(thud));
    GameObject* copy = Take(thud, {1, 2, 0});
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform()->position(), Vector3(1, 2, 0));
    // Turns false once the object is gone, which the raw pointer could not tell.
    Ref<GameObject> ref(copy);
    ObjectPoolController::Destroy(copy);
    // Destruction is deferred to the frame, so the reference is checked only after one has run.
    engine->RunFrames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(ObjectPoolController::ParkedCount(thud), 0);
}

TEST_F(ObjectPoolControllerTest, AGivenBackCopyIsParkedAndReusedInPlace) {
    ASSERT_TRUE(ObjectPoolController::IsPoolable(voice));
    GameObject* level = GameObject::Create("Level");
    GameObject* copy = Take(voice, {1, 0, 0});
    copy->transform()->SetParent(level->transform());
    ObjectPoolController::Destroy(copy);
    ObjectPoolController::Destroy(copy);  // parked already: nothing

    // One parked copy and one OnDisable show that the second Destroy neither parked nor switched
    // it off again.
    EXPECT_EQ(ObjectPoolController::ParkedCount(voice), 1);
    EXPECT_TRUE(copy->GetComponent<engine::PoolableObject>()->IsInPool());
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_EQ(Probe(copy)->disables, 1);
    engine::Transform* parking = copy->transform()->parent();
    ASSERT_NE(parking, nullptr);
    EXPECT_EQ(parking->gameObject()->name(), ObjectPoolController::kParkingRootName);

    // Placed before it is switched on, so OnEnable sees where it is.
    EXPECT_EQ(Take(voice, {7, 8, 0}), copy);
    EXPECT_TRUE(copy->activeInHierarchy());
    // A reused copy comes back as a root: it stays neither under the parking root nor under the
    // level it was given back from.
    EXPECT_EQ(copy->transform()->parent(), nullptr);
    // Once when it was made and once now.
    EXPECT_EQ(Probe(copy)->enables, 2);
    EXPECT_EQ(Probe(copy)->enabledAt, Vector3(7, 8, 0));
    // The child's probe sees the new place too, so the whole hierarchy is positioned before any of
    // it is switched on.
    EXPECT_EQ(copy->transform()->Find("Emitter")->GetComponent<VoiceProbe>()->enabledAt, Vector3(7, 8, 0));
    EXPECT_FALSE(copy->GetComponent<engine::PoolableObject>()->IsInPool());
    EXPECT_EQ(copy->GetComponent<engine::PoolableObject>()->Original(), voice);
    EXPECT_EQ(ObjectPoolController::ParkedCount(voice), 0);
}

TEST_F(ObjectPoolControllerTest, PreloadFillsThePoolUpToTheCount) {
    ObjectPoolController::Preload(voice, 3);
    // The count is a target, not an addition: three are parked already, so asking for two adds
    // none and the total is not five.
    ObjectPoolController::Preload(voice, 2);
    EXPECT_EQ(ObjectPoolController::ParkedCount(voice), 3);

    std::set<GameObject*> taken;
    for (int i = 0; i < 3; ++i) {
        GameObject* copy = Take(voice);
        // A preloaded copy is switched on once while being made, so the first Take is already its
        // second activation.
        EXPECT_EQ(Probe(copy)->enables, 2) << "made, parked, then taken";
        taken.insert(copy);
    }
    // The set drops duplicates, so a size of 3 proves that no copy was handed out twice.
    EXPECT_EQ(taken.size(), 3u);
    EXPECT_EQ(ObjectPoolController::ParkedCount(voice), 0);
    EXPECT_EQ(taken.count(Take(voice)), 0u);  // the pool grows past its preload

    ObjectPoolController::Preload(thud, 2);
    // An original that is not poolable gets no copies at all, only the warning.
    EXPECT_EQ(ObjectPoolController::ParkedCount(thud), 0);
    EXPECT_TRUE(log->Contains(engine::LogType::Warning, "Cannot preload 'Thud': it is not a poolable original"));
}

TEST_F(ObjectPoolControllerTest, ACopyThatGivesItselfBackWhenSwitchedOffIsParkedOnce) {
    GameObject* holder = GameObject::Create("Holder");
    GameObject* copy = Take(voice);
    Probe(copy)->returnOnDisable = true;
    copy->transform()->SetParent(holder->transform());

    holder->SetActive(false);  // the copy's OnDisable gives it back
    // Parked by the time SetActive returns, without waiting for a frame.
    EXPECT_EQ(ObjectPoolController::ParkedCount(voice), 1);
    EXPECT_EQ(copy->transform()->parent()->gameObject()->name(), ObjectPoolController::kParkingRootName);
    ObjectPoolController::Destroy(copy);
    // Neither parking from within OnDisable nor the extra Destroy switches the copy off a second
    // time.
    EXPECT_EQ(Probe(copy)->disables, 1);
    EXPECT_EQ(ObjectPoolController::ParkedCount(voice), 1);

    // Taken again under a holder that is destroyed: it goes back to the
    // pool rather than with the holder.
    GameObject* again = Take(voice);
    // It is the same copy, so returnOnDisable is still set and will act when the holder goes.
    ASSERT_EQ(again, copy);
    GameObject* doomed = GameObject::Create("Doomed");
    again->transform()->SetParent(doomed->transform());
    engine::Object::Destroy(doomed);
    // The holder's deferred destruction runs in this frame and switches the copy off, which hands
    // it back in time to survive.
    engine->RunFrames(1);
    ASSERT_TRUE(engine::IsAlive(copy));
    EXPECT_EQ(ObjectPoolController::ParkedCount(voice), 1);
    EXPECT_EQ(Take(voice), copy);
}

TEST_F(ObjectPoolControllerTest, ParkedCopiesSurviveSceneUnloads) {
    GameObject* parked = Take(voice);
    Ref<GameObject> out(Take(voice));
    ObjectPoolController::Destroy(parked);
    engine->UnloadScene();
    engine->RunFrames(1);
    // The copy still in use belongs to the scene and goes with it; only the parked one outlives
    // the unload.
    EXPECT_FALSE(out);
    ASSERT_TRUE(engine::IsAlive(parked));
    EXPECT_EQ(Take(voice), parked);
}

TEST_F(ObjectPoolControllerTest, AGoneOriginalEndsItsPool) {
    // An object in the scene can be an original too, and unlike a template it can be destroyed
    // while copies of it are about.
    GameObject* source = engine::Instantiate("Voice");
    GameObject* copy = Take(source);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetComponent<engine::PoolableObject>()->Original(), source);
    engine::Object::DestroyImmediate(source);
    // Taken before Destroy, while the copy is certainly alive.
    Ref<GameObject> ref(copy);
    ObjectPoolController::Destroy(copy);  // no pool to take it: destroyed
    engine->RunFrames(1);
    EXPECT_FALSE(ref);

    // A null original yields null and an error in the log, not a crash.
    EXPECT_EQ(Take(nullptr), nullptr);
    EXPECT_TRUE(log->Contains(engine::LogType::Error, "The object to instantiate is null"));
}

}  // namespace
}  // namespace enginepooltest
