/*
 * Checks that JSON templates become live object trees, using two test components whose hooks
 * append to one shared event list. Each test starts from a fixture folder set as the data path,
 * instantiates templates by name, then compares the resulting objects, the event list and the
 * logged errors with what the fixture should give. The bad fixtures go through the same call and
 * must yield null, a precise message and no new live objects. Event and log checks depend on both
 * being empty beforehand, so the fixture, and the loop over bad templates, clear what they
 * compare.
 */
#include <gtest/gtest.h>

#include "SourcePaths.h"
#include "platform/resources/AssetReference.h"
#include "platform/resources/Resources.h"
#include "platform/resources/Template.h"
#include "platform/resources/TemplateRef.h"
#include "support/EngineTest.h"

namespace datatest {

enum class Direction : int { Vertical = 0, Horizontal = 1 };
// The argument's value is never used; its type alone picks the overload. The table is static
// because the returned span only points at it and must stay valid after the call.
inline std::span<const engine::EnumEntry<Direction>> EnumNames(Direction) {
    static constexpr engine::EnumEntry<Direction> names[] = {{Direction::Vertical, "Vertical"},
                                                             {Direction::Horizontal, "Horizontal"}};
    return names;
}

// Global because the hooks run inside the engine and have no route back to the test object. The
// entries keep call order, which the ordering test compares exactly.
std::vector<std::string> g_events;

class DataTestHitbox : public engine::Component {
public:
    // Lower than zero so that a test can see the value arrive in executionOrder(). It does not
    // move this component's Awake ahead of its parent's: the expected events still follow the
    // tree.
    static constexpr int ExecutionOrder = -5;
    // Both defaults differ from what the Rig fixture gives its Core hitbox (40 by 80, Vertical),
    // so a field that was not read shows up as a failed comparison.
    engine::Vector2 size{1, 1};
    Direction direction = Direction::Horizontal;
    template <class V>
    void Fields(V& v) {
        v("size", size);
        v("direction", direction);
    }
    void Awake() override { g_events.push_back("Awake Hitbox " + gameObject()->name()); }
};

class DataTestProbe : public engine::Component {
public:
    // Default 1 against the 7 expected from the fixture, so a skipped read cannot pass.
    int hp = 1;
    engine::Ref<engine::GameObject> body;
    engine::Ref<DataTestHitbox> hitbox;
    engine::Ref<engine::Transform> coreTransform;
    engine::Ref<engine::GameObject> self;
    engine::TemplateRef spawn;
    engine::Color tint;
    engine::AssetReference asset;
    // What Awake saw: whether every reference and the deepest child's
    // values were already in place.
    bool sawCompleteTree = false;

    // The texts are the keys under a component's "fields" in the template, and they appear in
    // error paths such as 'components[0].fields.body'. Renaming one breaks the fixtures and the
    // expected messages.
    template <class V>
    void Fields(V& v) {
        v("hp", hp);
        v("body", body);
        v("hitbox", hitbox);
        v("coreTransform", coreTransform);
        v("self", self);
        v("spawn", spawn);
        v("tint", tint);
        v("asset", asset);
    }
    void Awake() override {
        g_events.push_back("Awake Probe " + gameObject()->name());
        // The order matters: hitbox is tested before its size is read through it. The size belongs
        // to Core, two levels below the root, and the three children are Body, Off and Sleeper, so
        // an Awake run in the middle of building would give false.
        sawCompleteTree =
            body && hitbox && hitbox->size == engine::Vector2(40, 80) && self && transform()->root()->childCount() == 3;
    }
    // Recorded so that a failed build which made and then destroyed a probe would leave a trace in
    // the list.
    void OnDestroy() override { g_events.push_back("OnDestroy Probe " + gameObject()->name()); }
};

ENGINE_REGISTER_COMPONENT(DataTestHitbox);
ENGINE_REGISTER_COMPONENT(DataTestProbe);

class TemplateTest : public testsupport::EngineTest {
protected:
    // The base set-up runs first. The event list outlives a single test, so leftovers from the
    // previous one are dropped here. Templates are then looked up below the fixture folder, as in
    // 'templates/Rig.json'.
    void SetUp() override {
        EngineTest::SetUp();
        g_events.clear();
        engine::Application::SetDataPath(GAME_TEST_DATA_DIR "/platform/resources/fixtures");
    }
    // Error entries only, in the order they were logged; several tests compare the whole list, so
    // an extra error fails them too.
    std::vector<std::string> errors() const { return log->messages(engine::LogType::Error); }
};

TEST_F(TemplateTest, BuildsTheWholeTreeWithValuesAndReferences) {
    engine::GameObject* rig = engine::Instantiate("Rig");
    // The message takes the first logged error, but a null result without one is possible, and
    // front() on an empty vector is undefined, hence the check.
    ASSERT_NE(rig, nullptr) << (errors().empty() ? "" : errors().front());
    EXPECT_TRUE(errors().empty());
    EXPECT_EQ(rig->name(), "Rig(Clone)");
    EXPECT_EQ(rig->layer(), 4);
    EXPECT_EQ(rig->tag(), "Player");
    EXPECT_EQ(rig->transform()->localPosition(), engine::Vector3(1, 2, 0));
    EXPECT_NEAR(rig->transform()->localEulerAngles().z, 90, 1e-3);
    EXPECT_EQ(rig->transform()->localScale(), engine::Vector3(2, 2, 1));

    engine::Transform* core = rig->transform()->Find("Body/Core");
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(core->gameObject()->layer(), 4);
    auto* hitbox = core->GetComponent<DataTestHitbox>();
    ASSERT_NE(hitbox, nullptr);
    EXPECT_EQ(hitbox->size, engine::Vector2(40, 80));
    EXPECT_EQ(hitbox->direction, Direction::Vertical);
    EXPECT_EQ(hitbox->executionOrder(), -5);

    auto* probe = rig->GetComponent<DataTestProbe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->hp, 7);
    // The references are compared by address with objects found through this instance's own tree,
    // so a reference to an equal object elsewhere would fail.
    EXPECT_EQ(probe->body.get(), rig->transform()->Find("Body")->gameObject());
    EXPECT_EQ(probe->hitbox.get(), hitbox);
    EXPECT_EQ(probe->coreTransform.get(), core);
    EXPECT_EQ(probe->self.get(), rig);
    EXPECT_EQ(probe->spawn.name(), "Coin");
    // Alpha is the byte 128 as a fraction, about 0.502. The float divisor matters, since 128 / 255
    // in integers would be 0.
    EXPECT_EQ(probe->tint, engine::Color(1, 0, 0, 128 / 255.0f));
    EXPECT_EQ(probe->asset.guid, "3f2a0000000000000000000000000001");
}

TEST_F(TemplateTest, NoAwakeRunsBeforeTheTreeIsCompleteThenTreeOrder) {
    engine::GameObject* rig = engine::Instantiate("Rig");
    ASSERT_NE(rig, nullptr);
    EXPECT_TRUE(rig->GetComponent<DataTestProbe>()->sawCompleteTree);
    // The inactive child is not woken; the disabled component is woken but not enabled.
    EXPECT_EQ(g_events, (std::vector<std::string>{"Awake Probe Rig(Clone)", "Awake Hitbox Core", "Awake Probe Off"}));
    auto* off = rig->transform()->Find("Off")->GetComponent<DataTestProbe>();
    EXPECT_FALSE(off->enabled());
    EXPECT_FALSE(off->isActiveAndEnabled());
    auto* sleeper = rig->transform()->Find("Sleeper")->gameObject();
    EXPECT_FALSE(sleeper->activeSelf());
    // No frame runs between this call and the check below, so the first activation has to run
    // Awake at once.
    sleeper->SetActive(true);
    EXPECT_EQ(g_events.back(), "Awake Probe Sleeper");
}

TEST_F(TemplateTest, InstancesAreIndependentCopies) {
    engine::GameObject* a = engine::Instantiate("Rig");
    engine::GameObject* b = engine::Instantiate("Rig");
    ASSERT_TRUE(a && b);
    auto* pa = a->GetComponent<DataTestProbe>();
    auto* pb = b->GetComponent<DataTestProbe>();
    pa->hp = 99;
    // Written through a's reference: if both probes pointed at one shared hitbox, b would read 5
    // by 5 below instead of 40 by 80.
    pa->hitbox->size = {5, 5};
    EXPECT_EQ(pb->hp, 7);
    EXPECT_EQ(pb->hitbox->size, engine::Vector2(40, 80));
    EXPECT_NE(pa->hitbox.get(), pb->hitbox.get());
    // Following b's reference up to its root must end at b, which shows that references are
    // resolved anew for each instance.
    EXPECT_EQ(pb->body->transform()->root(), b->transform());
    // A third instance still comes from the template, not from a changed copy.
    EXPECT_EQ(engine::Instantiate("Rig")->GetComponent<DataTestProbe>()->hp, 7);
}

TEST_F(TemplateTest, TemplateReferenceInstantiatesTheOtherTemplate) {
    auto* probe = engine::Instantiate("Rig")->GetComponent<DataTestProbe>();
    ASSERT_TRUE(probe->spawn);
    engine::GameObject* coin = probe->spawn.Instantiate(probe->transform());
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->name(), "Coin(Clone)");
    EXPECT_EQ(coin->transform()->parent(), probe->transform());
    EXPECT_EQ(coin->GetComponent<DataTestHitbox>()->direction, Direction::Horizontal);
    // The typed form returns the component on the new root, or null with an error when the root
    // lacks it. Coin has a hitbox and no probe, so only the next call logs.
    EXPECT_NE(probe->spawn.Instantiate<DataTestHitbox>(), nullptr);
    EXPECT_EQ(probe->spawn.Instantiate<DataTestProbe>(), nullptr);
    // Comparing the full list also proves that the successful instantiations above logged nothing.
    EXPECT_EQ(errors(), std::vector<std::string>{"Template 'Coin' has no DataTestProbe on its root"});
}

TEST_F(TemplateTest, ParentPositionAndRotation) {
    engine::GameObject* holder = engine::GameObject::Create("Holder");
    holder->transform()->SetPosition({10, 0, 0});
    engine::GameObject* under = engine::Instantiate("Rig", holder->transform());
    EXPECT_EQ(under->transform()->parent(), holder->transform());
    EXPECT_EQ(under->transform()->localPosition(), engine::Vector3(1, 2, 0));  // the template's, as local

    // Unlike the parent-only form, this position is in world space. The holder stands at x = 10,
    // so a result of 3 means the offset was taken into account; read as local, it would come out
    // as 13.
    engine::GameObject* placed = engine::Instantiate("Plain", engine::Vector3(3, 4, 0),
                                                     engine::Quaternion::Euler(0, 0, 45), holder->transform());
    EXPECT_EQ(placed->name(), "Plain(Clone)");
    EXPECT_NEAR(placed->transform()->position().x, 3, 1e-4);
    EXPECT_NEAR(placed->transform()->position().y, 4, 1e-4);
    EXPECT_NEAR(placed->transform()->eulerAngles().z, 45, 1e-3);
}

TEST_F(TemplateTest, CloneRebuildsFromTheSourceTemplate) {
    engine::GameObject* original = engine::Instantiate("Rig");
    original->GetComponent<DataTestProbe>()->hp = 50;
    engine::GameObject* copy = engine::Instantiate(original);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, original);
    // 7 is the template's value, not the 50 set on the original: cloning goes back to the template
    // and ignores changes made at run time.
    EXPECT_EQ(copy->GetComponent<DataTestProbe>()->hp, 7);
    EXPECT_NE(engine::Instantiate(copy), nullptr);  // a clone is cloneable too

    // An object created directly has no template to rebuild from, so cloning it gives null and one
    // error.
    engine::GameObject* plain = engine::GameObject::Create("Made in code");
    EXPECT_EQ(engine::Instantiate(plain), nullptr);
    EXPECT_EQ(errors(),
              std::vector<std::string>{"Cannot clone 'Made in code': only objects made from a template can be cloned"});
}

// A bad template gives null with a clear error; nothing of it is left in the
// scene and none of its hooks ran.
TEST_F(TemplateTest, BadTemplatesFailCleanly) {
    // The message is searched for as a substring, so the logged text may continue after it, as the
    // JSON parser's detail does for BadSyntax.
    struct Case {
        const char* name;
        const char* message;
    };
    const Case cases[] = {
        {"BadSyntax", "Data error in 'templates/BadSyntax.json': not valid JSON: parse error"},
        {"BadType",
         "Data error in 'templates/BadType.json' at 'components[0].type': unknown component type "
         "'NoSuchComponent'"},
        {"BadLayer", "Data error in 'templates/BadLayer.json' at 'layer': unknown layer 'NoSuchLayer'"},
        {"BadNodeField", "Data error in 'templates/BadNodeField.json' at 'children[0]': unknown field 'postion'"},
        {"BadField",
         "Data error in 'templates/BadField.json' at 'children[0].components[0].fields': unknown "
         "field 'sise'"},
        {"BadKind",
         "Data error in 'templates/BadKind.json' at 'components[0].fields.size': expected a list of 2 "
         "numbers, found a text"},
        {"BadRefPath",
         "Data error in 'templates/BadRefPath.json' at 'components[0].fields.body': no object "
         "'Nowhere' in the template"},
        {"BadRefComponent",
         "Data error in 'templates/BadRefComponent.json' at 'components[0].fields.hitbox': "
         "the named component is not a DataTestHitbox"},
        {"BadTemplateRef",
         "Data error in 'templates/BadTemplateRef.json' at 'components[0].fields.spawn': no "
         "template 'Nope' (templates/Nope.json)"},
        {"BadFileType",
         "Data error in 'templates/BadFileType.json' at '$type': a template file has \"$type\": \"Template\" or "
         "none"},
        {"BadFieldsNull",
         "Data error in 'templates/BadFieldsNull.json' at 'components[0].fields': expected an object, found null"},
        {"Missing", "No template 'Missing' (templates/Missing.json)"},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so errors()[0] and the event list speak of this template alone.
        log->Clear();
        g_events.clear();
        int before = engine->liveObjectCount();
        EXPECT_EQ(engine::Instantiate(c.name), nullptr) << c.name;
        // Stops the test when nothing was logged, because the next line indexes the first error.
        ASSERT_FALSE(errors().empty()) << c.name;
        EXPECT_NE(errors()[0].find(c.message), std::string::npos) << errors()[0];
        EXPECT_EQ(engine->liveObjectCount(), before) << c.name;
        EXPECT_TRUE(g_events.empty()) << c.name;
        // Comes after the checks, so they judge the state directly after the failed call and not
        // after a frame has had a chance to tidy up.
        engine->RunFrames(1);
    }
}

TEST_F(TemplateTest, ABadTemplateIsReportedOnceThenBriefly) {
    EXPECT_EQ(engine::Instantiate("BadLayer"), nullptr);
    EXPECT_EQ(engine::Instantiate("BadLayer"), nullptr);
    // The first call logs the detailed fault and the brief refusal, the second only the refusal: 2
    // + 1 = 3 entries.
    EXPECT_EQ(errors(), (std::vector<std::string>{
                            "Data error in 'templates/BadLayer.json' at 'layer': unknown layer 'NoSuchLayer'",
                            "Cannot instantiate template 'BadLayer': its data has errors",
                            "Cannot instantiate template 'BadLayer': its data has errors"}));
}

}  // namespace datatest
