/*
 * Exercises messages addressed by object name and method name, and direct calls on a single
 * component. Handlers append one line per call to the fixture's vector through a global pointer,
 * so comparing the whole vector checks recipients, text and order together. Failed deliveries are
 * checked through the captured log instead. A message sent from another thread is held until the
 * engine runs a frame, so those tests attach the main thread first, join the sender and then run
 * one frame.
 */
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/MainThread.h"
#include "platform/core/Messages.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// Set by the fixture for the length of one test. Handlers dereference it without a check, so none
// may run outside that span.
std::vector<std::string>* g_calls = nullptr;

// Records what its handlers receive, tagged with its label.
class Receiver : public Component {
public:
    std::string label = "r";
    void Listen(const std::string& method) {
        // The method name is copied into the handler, but the label is read through this at call
        // time, so the component must be alive whenever the handler runs.
        Messages::Register(this, method, [this, method](const std::string& text) {
            // Label "a", method "m" and text "x" give "a.m(x)". The suffix appears only off the
            // main thread, so the exact comparisons in the tests also prove which thread ran the
            // handler.
            g_calls->push_back(label + "." + method + "(" + text + ")" +
                               (MainThread::IsMainThread() ? "" : " off main"));
        });
    }
};

class MessagesTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_calls = &calls;
    }
    void TearDown() override {
        // The engine is torn down while the pointer is still set, so a handler that runs during
        // teardown still has a vector to write to.
        EngineTest::TearDown();
        g_calls = nullptr;
    }
    Receiver* Make(GameObject* go, const std::string& label) {
        auto* r = go->AddComponent<Receiver>();
        r->label = label;
        return r;
    }
    std::vector<std::string> calls;
};

TEST_F(MessagesTest, DeliversTheTextToEveryHandlerOfTheNamedObject) {
    auto* sdk = GameObject::Create("QYSdk");
    Make(sdk, "a")->Listen("onLoginSuccess");
    auto* b = Make(sdk, "b");
    b->Listen("onLoginSuccess");
    b->Listen("loginError");
    // Same method on an object with another name; its absence from the expected calls shows that
    // the name selects the receivers.
    Make(GameObject::Create("Other"), "c")->Listen("onLoginSuccess");

    SendMessage("QYSdk", "onLoginSuccess", "{\"open_id\":\"7\"}");
    SendMessage("QYSdk", "loginError", "");
    // Handlers of one object are called in the order they registered, a before b. An empty text
    // still reaches the handler and shows as "()".
    EXPECT_EQ(calls, (std::vector<std::string>{"a.onLoginSuccess({\"open_id\":\"7\"})",
                                               "b.onLoginSuccess({\"open_id\":\"7\"})", "b.loginError()"}));
    EXPECT_TRUE(log->messages(LogType::Warning).empty());
}

TEST_F(MessagesTest, UndeliverableMessagesAreLoggedAndDropped) {
    Make(GameObject::Create("QYSdk"), "a")->Listen("known");
    auto* hidden = GameObject::Create("Hidden");
    Make(hidden, "h")->Listen("known");
    // The object and its handler still exist. Being inactive is enough to hide it from the name
    // lookup, with the same warning as for a name that was never used.
    hidden->SetActive(false);

    struct Case {
        const char* object;
        const char* method;
        const char* warning;
    };
    const Case cases[] = {
        {"Nobody", "known", "SendMessage: no active object named 'Nobody' to receive 'known'"},
        {"Hidden", "known", "SendMessage: no active object named 'Hidden' to receive 'known'"},
        {"QYSdk", "unknown", "SendMessage: object 'QYSdk' has no handler for 'unknown'"},
    };
    for (const auto& c : cases) {
        // Cleared for each case, because the check below expects exactly one warning.
        log->Clear();
        SendMessage(c.object, c.method, "text");
        EXPECT_EQ(log->messages(LogType::Warning), std::vector<std::string>{c.warning});
    }
    EXPECT_TRUE(calls.empty());
}

TEST_F(MessagesTest, HandlersOfDestroyedComponentsAreDropped) {
    auto* go = GameObject::Create("QYSdk");
    auto* gone = Make(go, "gone");
    gone->Listen("m");
    Make(go, "kept")->Listen("m");
    EXPECT_EQ(Messages::HandlerCount(), 2);

    Object::Destroy(gone);
    // Destroy does not act at once; the frame run here completes it before the message is sent.
    engine->RunFrames(1);
    SendMessage("QYSdk", "m", "x");
    EXPECT_EQ(calls, std::vector<std::string>{"kept.m(x)"});
    EXPECT_EQ(Messages::HandlerCount(), 1);

    // A new component that happens to reuse the memory gets none of them.
    Object::DestroyImmediate(go);
    auto* fresh = Make(GameObject::Create("QYSdk"), "fresh");
    // Removes the "kept.m(x)" entry, so the emptiness check below speaks only of the new
    // component.
    calls.clear();
    SendMessage("QYSdk", "m", "y");
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(log->Contains(LogType::Warning, "has no handler for 'm'"));
    fresh->Listen("m");
    SendMessage("QYSdk", "m", "z");
    EXPECT_EQ(calls, std::vector<std::string>{"fresh.m(z)"});
}

TEST_F(MessagesTest, AHandlerThatFailsOrDestroysDoesNotBreakDelivery) {
    auto* go = GameObject::Create("QYSdk");
    auto* first = Make(go, "first");
    auto* second = Make(go, "second");
    auto* third = Make(go, "third");
    Messages::Register(first, "m", [](const std::string&) { throw std::runtime_error("handler failed"); });
    // Destroys a component whose handler is still due in the delivery under way, so the sender
    // must check that a receiver is alive just before calling it.
    Messages::Register(second, "m", [third](const std::string&) { Object::DestroyImmediate(third); });
    third->Listen("m");
    auto* last = Make(go, "last");
    last->Listen("m");

    SendMessage("QYSdk", "m", "t");
    // The exception is logged instead of reaching the caller of SendMessage, and the handlers
    // after it still get their turn.
    EXPECT_TRUE(log->Contains(LogType::Exception, "handler failed"));
    EXPECT_EQ(calls, std::vector<std::string>{"last.m(t)"});  // third died before its turn
}

TEST_F(MessagesTest, ReRegisteringReplacesAndUnregisterRemoves) {
    auto* r = Make(GameObject::Create("QYSdk"), "r");
    r->Listen("m");
    // Component and method name together form the key. Registering the pair again replaces the
    // handler, so "r.m(1)" is never recorded.
    Messages::Register(r, "m", [](const std::string& t) { g_calls->push_back("replaced(" + t + ")"); });
    SendMessage("QYSdk", "m", "1");
    Messages::Unregister(r, "m");
    SendMessage("QYSdk", "m", "2");
    EXPECT_EQ(calls, std::vector<std::string>{"replaced(1)"});
}

TEST_F(MessagesTest, MessagesFromOtherThreadsArriveInTheFrame) {
    Make(GameObject::Create("QYSdk"), "r")->Listen("pushMsg");
    MainThread::Attach();
    // Joining first means the send has already returned when the vector is checked, so its
    // emptiness shows a deferred delivery and not a race.
    std::thread([] { SendMessage("QYSdk", "pushMsg", "from native"); }).join();
    EXPECT_TRUE(calls.empty());
    engine->RunFrames(1);
    EXPECT_EQ(calls, std::vector<std::string>{"r.pushMsg(from native)"});
}

TEST_F(MessagesTest, InvokeCallsTheNamedMethodOfThatComponentOnly) {
    auto* go = GameObject::Create("Tween");
    auto* a = Make(go, "a");
    a->Listen("OnShown");
    Make(go, "b")->Listen("OnShown");
    // Invoke takes the component itself, so b stays silent although it listens to the same method
    // on the same object.
    EXPECT_TRUE(Messages::Invoke(a, "OnShown", "x"));
    EXPECT_TRUE(Messages::Invoke(a, "OnShown"));
    EXPECT_EQ(calls, (std::vector<std::string>{"a.OnShown(x)", "a.OnShown()"}));
    EXPECT_TRUE(log->messages(LogType::Warning).empty());
}

TEST_F(MessagesTest, InvokeOfAnUnknownMethodOrAGoneComponentIsLogged) {
    auto* a = Make(GameObject::Create("Tween"), "a");
    a->Listen("OnShown");
    EXPECT_FALSE(Messages::Invoke(a, "OnHidden", "x"));
    EXPECT_EQ(log->messages(LogType::Warning),
              std::vector<std::string>{"Invoke: the component on 'Tween' has no method 'OnHidden'"});
    log->Clear();
    // The raw pointer must not be used after DestroyImmediate. The Ref is asked instead, and
    // Invoke reports a gone component from what it returns.
    Ref<Receiver> held(a);
    Object::DestroyImmediate(a);
    EXPECT_FALSE(Messages::Invoke(held.get(), "OnShown"));
    EXPECT_EQ(log->messages(LogType::Warning),
              std::vector<std::string>{"Invoke: the component to receive 'OnShown' is gone"});
    EXPECT_TRUE(calls.empty());
}

TEST_F(MessagesTest, InvokeFromAnotherThreadRunsInTheFrame) {
    auto* a = Make(GameObject::Create("Tween"), "a");
    a->Listen("OnShown");
    MainThread::Attach();
    std::thread([a] { Messages::Invoke(a, "OnShown", "later"); }).join();
    EXPECT_TRUE(calls.empty());
    engine->RunFrames(1);
    EXPECT_EQ(calls, std::vector<std::string>{"a.OnShown(later)"});
}

}  // namespace
