/*
 * Covers the plug-in's start-up, the singleton base its managers share, and the login flow.
 * Instance() creates the managers under the login object, and the first successful login then sets
 * up adverts and payments. Later login messages change the login state and the stored id but must
 * not repeat that set-up.
 */
#include <gtest/gtest.h>

#include "../PublisherTestSupport.h"
#include "platform/core/Messages.h"
#include "publisher/ad/QuelbySDKAD.h"
#include "publisher/plugin/QuelbyPlugin.h"
#include "publisher/plugin/QuelbySDKEvent.h"
#include "publisher/plugin/QuelbySDKInit.h"
#include "publisher/plugin/QuelbySDKPay.h"
#include "publisher/plugin/QuelbySDKUtil.h"
#include "publisher/sdk/QYSDK.h"
#include "publisher/sdk/QYSDKBehaviour.h"

namespace publishertest {
namespace {

class QuelbyPluginTest : public PublisherTest {};

TEST_F(QuelbyPluginTest, StartUpMakesTheManagersOnceUnderTheLoginObject) {
    QuelbyPlugin* plugin = QuelbyPlugin::Instance();
    EXPECT_EQ(plugin, QuelbyPlugin::Instance());
    // Called after Instance() has already done the start-up; the counts below show that it adds no
    // second manager, behaviour or login listener.
    plugin->Init();
    ASSERT_TRUE(plugin->quelbySDKInit && plugin->quelbySDKAD && plugin->quelbySDKPay && plugin->quelbySDKUtil &&
                plugin->quelbySDKEvent);
    engine::Transform* root = plugin->quelbySDKInit->transform();
    EXPECT_EQ(plugin->quelbySDKAD->transform()->parent(), root);
    EXPECT_EQ(plugin->quelbySDKUtil->transform()->parent(), root);
    EXPECT_EQ(plugin->quelbySDKInit->gameObject()->name(), "QuelbySDKInit");
    EXPECT_EQ(engine->FindObjectsOfType<QuelbySDKAD>().size(), 1u);
    EXPECT_EQ(engine->FindObjectsOfType<QYSDKBehaviour>().size(), 1u);
    EXPECT_EQ(Calls("setLoginListener").size(), 1u);
    EXPECT_TRUE(QYSDK::Instance()->onExitAction);  // the exit listener, once a bridge exists
}

// A component standing in the scene is taken as found: no Init.
class Counting : public QuelbyMoveBehaviourSingleton<Counting> {
public:
    // Tells the two ways of getting an instance apart: the count stays 0 for a component found in
    // the scene and is 1 for one that Instance() made.
    void Init() override { ++inits; }
    int inits = 0;
};

TEST_F(QuelbyPluginTest, AComponentAlreadyInTheSceneIsTakenWithoutItsInit) {
    // The object's name differs from the class name, so the lookup must go by component type.
    auto* placed = engine::GameObject::Create("Elsewhere")->AddComponent<Counting>();
    EXPECT_EQ(QuelbyMoveBehaviourSingleton<Counting>::Instance(), placed);
    EXPECT_EQ(placed->inits, 0);
    EXPECT_FALSE(placed->gameObject()->persistent());
    // Removed at once, so that the next Instance() finds none and has to make one, which is named
    // after its class, initialised and kept across scenes.
    engine::Object::DestroyImmediate(placed->gameObject());
    Counting* made = QuelbyMoveBehaviourSingleton<Counting>::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->inits, 1);
    EXPECT_EQ(made->gameObject()->name(), "Counting");
    EXPECT_TRUE(made->gameObject()->persistent());
}

TEST_F(QuelbyPluginTest, LoginStoresTheIdsAndSetsTheManagersUpOnce) {
    QuelbyPlugin* plugin = QuelbyPlugin::Instance();
    QuelbySDKInit* login = plugin->quelbySDKInit;
    int successes = 0;
    // Runs on each success, so InitSuccess is called twice in this test; it has to guard itself
    // for initAd and setPayListener to be sent only once.
    login->SetInitSuccessListener([&] {
        ++successes;
        plugin->InitSuccess();
    });
    login->ShowLogin();
    engine->RunFrames(2);
    EXPECT_TRUE(login->Sucess());
    ASSERT_TRUE(login->Open_id);
    // A copy, because the manager's own value is overwritten by later answers.
    const std::string openId = *login->Open_id;
    EXPECT_FALSE(openId.empty());
    engine::SendMessage("QYSdk", "loginSuccess", "{\"open_id\":\"" + openId + "\",\"user_id\":\"u\"}");
    EXPECT_EQ(successes, 2);
    EXPECT_EQ(Calls("initAd").size(), 1u);
    EXPECT_EQ(Calls("setPayListener").size(), 1u);

    // A logout asks for the login again; the old id stays until the next success.
    engine::android::JavaCallLog::Clear();
    engine::SendMessage("QYSdk", "logoutSuccess", "");
    EXPECT_EQ(login->QYLoginType, QYLoginTypeEnum::Exit);
    EXPECT_EQ(Calls("showLogin").size(), 1u);
    EXPECT_EQ(login->Open_id, openId);
    engine::SendMessage("QYSdk", "loginError", "");
    EXPECT_EQ(login->QYLoginType, QYLoginTypeEnum::Fail);
    EXPECT_EQ(Calls("showLogin").size(), 2u);
    // Any success answer counts, readable or not; a missing id reads as none.
    engine::SendMessage("QYSdk", "loginSuccess", "not json");
    EXPECT_EQ(login->Open_id, openId);
    // Readable JSON replaces the stored id even when the field is absent, whereas the unreadable
    // text before it left the id alone.
    engine::SendMessage("QYSdk", "loginSuccess", "{\"user_id\":\"u\"}");
    EXPECT_TRUE(login->Sucess());
    EXPECT_EQ(login->Open_id, std::nullopt);
}

}  // namespace
}  // namespace publishertest
