#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Component;

// Messages to a scene object by name, the way native code answers the game:
// a message (object name, method name, one text) reaches every component of
// the first active object of that name that registered a handler under the
// method name, in component order. A handler is dropped when its component
// is destroyed.
class Messages {
public:
    using Handler = std::function<void(const std::string& text)>;

    // Main thread. A second registration of the same component and method
    // replaces the first.
    static void Register(Component* component, std::string method, Handler handler);
    static void Unregister(Component* component, std::string_view method);

    // On the main thread the message is delivered at once; from any other
    // thread it is posted to the main thread and delivered in the frame loop.
    // An unknown object, or one with no handler for the method, is logged as
    // a warning and the message dropped. Handler errors are logged.
    static void Send(std::string_view objectName, std::string_view method, std::string_view text);

    // Calls the handler `component` registered under `method`, for data that
    // names the method to call. From another thread the call is posted to
    // the main thread. A destroyed component, or one with no handler of that
    // name, is logged as a warning; handler errors are logged. True when the
    // handler ran (or was posted).
    static bool Invoke(Component* component, std::string_view method, std::string_view text = {});

    // Registered handlers whose component is still alive.
    static int HandlerCount();
};

inline void SendMessage(std::string_view objectName, std::string_view method, std::string_view text) {
    Messages::Send(objectName, method, text);
}

}  // namespace engine
