#pragma once
#include "framework/SingletonBehaviour.h"
#include "platform/core/Application.h"
#include "platform/core/Delegate.h"

namespace Modules::Legacy::InternetReachability {

// Polls the engine's reachability every few seconds and announces changes.
// A change that comes and goes within one period can go unseen.
class KXInternetReachabilityManager : public SingletonBehaviour<KXInternetReachabilityManager> {
public:
    using Handler = engine::Action<engine::NetworkReachability>;

    float secondsForCheckReachability = 3.0f;

    template <class V>
    void Fields(V& v) {
        v("secondsForCheckReachability", secondsForCheckReachability);
    }

    // Thread-safe.
    static void AddOnInternetReachabilityChanged(const Handler& handler);
    static void RemoveOnInternetReachabilityChanged(const Handler& handler);

    void Awake() override;
    void Update() override;

    engine::NetworkReachability InternetReachability() const { return internetReachability; }
    // Announces a value that differs from the stored one.
    void SetInternetReachability(engine::NetworkReachability value);

private:
    engine::NetworkReachability internetReachability = engine::NetworkReachability::NotReachable;
    float currentReachablilityCheckDuration = 0.0f;
};

}  // namespace Modules::Legacy::InternetReachability
