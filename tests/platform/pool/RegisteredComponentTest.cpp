/*
 * Checks that registered components can be listed by type while they are alive. A component enters
 * the list when it first wakes and leaves it when it is destroyed; switching its object off does
 * not remove it. Asking for a type also returns its subtypes, so Voice and LoudVoice form a small
 * hierarchy next to the unrelated Light.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/pool/RegisteredComponent.h"
#include "support/EngineTest.h"

namespace {

using engine::GameObject;
using engine::RegisteredComponentController;

class Voice : public engine::RegisteredComponent {};
class LoudVoice : public Voice {};
class Light : public engine::RegisteredComponent {};

// Puts both sides of a comparison in address order, so the tests don't depend on the order of the
// listing. Callers with a braced list name T themselves, since it can't be deduced from one.
template <class T>
std::vector<T*> Sorted(std::vector<T*> v) {
    std::sort(v.begin(), v.end());
    return v;
}

class RegisteredComponentTest : public testsupport::EngineTest {};

TEST_F(RegisteredComponentTest, ListsLiveComponentsByTypeWithTheirSubtypes) {
    auto* plain = GameObject::Create("a")->AddComponent<Voice>();
    auto* loud = GameObject::Create("b")->AddComponent<LoudVoice>();
    auto* light = GameObject::Create("c")->AddComponent<Light>();

    EXPECT_EQ(Sorted(RegisteredComponentController::GetAllOfType<Voice>()), Sorted<Voice>({plain, loud}));
    EXPECT_EQ(RegisteredComponentController::GetAllOfType<LoudVoice>(), std::vector<LoudVoice*>{loud});
    EXPECT_EQ(RegisteredComponentController::GetAllOfType<Light>(), std::vector<Light*>{light});
    // The common base lists all three, whatever their own type.
    EXPECT_EQ(RegisteredComponentController::GetAllOfType<engine::RegisteredComponent>().size(), 3u);
}

TEST_F(RegisteredComponentTest, DestroyedComponentsLeaveAndInactiveOnesJoinWhenWoken) {
    auto* kept = GameObject::Create("kept")->AddComponent<Voice>();
    auto* now = GameObject::Create("now")->AddComponent<Voice>();
    GameObject* later = GameObject::Create("later");
    later->AddComponent<LoudVoice>();
    GameObject* sleeper = GameObject::Create("sleeper");
    sleeper->SetActive(false);
    // Added to an inactive object, so it doesn't wake yet and is missing from the counts below.
    auto* asleep = sleeper->AddComponent<Voice>();

    engine::Object::DestroyImmediate(now);
    engine::Object::Destroy(later);
    // The two are kept and the LoudVoice on later; now left at once with DestroyImmediate.
    EXPECT_EQ(RegisteredComponentController::GetAllOfType<Voice>().size(), 2u);  // deferred one still lives
    engine->RunFrames(1);
    EXPECT_EQ(RegisteredComponentController::GetAllOfType<Voice>(), std::vector<Voice*>{kept});

    // Registered when it wakes, and it stays listed while switched off.
    sleeper->SetActive(true);
    // Listing follows waking and destruction, not the active state, so asleep is still expected
    // after this.
    sleeper->SetActive(false);
    EXPECT_EQ(Sorted(RegisteredComponentController::GetAllOfType<Voice>()), Sorted<Voice>({kept, asleep}));
}

}  // namespace
