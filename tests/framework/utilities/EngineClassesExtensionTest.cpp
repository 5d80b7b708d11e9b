/*
 * Turns a template stored as JSON into new scene objects by path and checks what the caller gets
 * back. The fixture writes one template below dataDir(), points the engine's data path at it and
 * creates a parent object. The tests then ask for a component or for the whole object, and judge
 * the result by the parent's child count and the error log.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "framework/utilities/EngineClassesExtension.h"
#include "platform/resources/ComponentRegistry.h"
#include "support/EngineTest.h"

namespace fwtext_test {

// Fields passes hp to the visitor under the key the template uses, so the 7 in the JSON replaces
// the default 0.
struct InstantiateProbe : engine::Component {
    int hp = 0;
    template <class V>
    void Fields(V& v) {
        v("hp", hp);
    }
};
// The template does not list this type, so asking a copy for it has to fail.
struct UnusedProbe : engine::Component {};

ENGINE_REGISTER_COMPONENT(InstantiateProbe);

}  // namespace fwtext_test

namespace {

using fwtext_test::InstantiateProbe;
using fwtext_test::UnusedProbe;

class InstantiateByPathTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        const std::string root = dataDir() + "/game";
        std::filesystem::create_directories(root + "/templates/props");
        std::ofstream(root + "/templates/props/Probe.json")
            << R"({"name": "Probe", "components": [{"type": "InstantiateProbe", "fields": {"hp": 7}}]})";
        // With this root, "props/Probe" stands for templates/props/Probe.json.
        engine::Application::SetDataPath(root);
        parent = engine::GameObject::Create("Parent");
    }
    engine::GameObject* parent = nullptr;
};

TEST_F(InstantiateByPathTest, GivesTheNewInstanceUnderTheParent) {
    InstantiateProbe* a = EngineClassesExtension::Instantiate<InstantiateProbe>("props/Probe", parent->transform());
    InstantiateProbe* b = EngineClassesExtension::Instantiate<InstantiateProbe>("props/Probe", parent->transform());
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);  // each call makes its own copy
    EXPECT_EQ(a->hp, 7);
    EXPECT_EQ(a->transform()->parent(), parent->transform());
    EXPECT_EQ(parent->transform()->childCount(), 2);

    // Without a parent the copy becomes a root object.
    engine::GameObject* go = EngineClassesExtension::Instantiate<engine::GameObject>("props/Probe", nullptr);
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->transform()->parent(), nullptr);
    EXPECT_NE(go->GetComponent<InstantiateProbe>(), nullptr);
}

TEST_F(InstantiateByPathTest, MissingTemplateOrComponentGivesNull) {
    EXPECT_EQ(EngineClassesExtension::Instantiate<InstantiateProbe>("props/Missing", parent->transform()), nullptr);
    EXPECT_EQ(EngineClassesExtension::Instantiate<UnusedProbe>("props/Probe", parent->transform()), nullptr);
    EXPECT_EQ(parent->transform()->childCount(), 0);  // the copy without the component is gone
    // The two failed calls leave two errors in total.
    EXPECT_EQ(log->messages(engine::LogType::Error).size(), 2u);
}

}  // namespace
