#pragma once
#include "framework/http/IHttpClient.h"
#include "framework/http/TaskExtensions.h"

namespace Modules::Http {

// Sends the wrapped operation once the device is online. Each send holds
// the wrapped operation, so a temporary waiter may end before its send.
template <class T>
class InternetReachabilityWaiter final : public IHttpPolicy<T>, public IHttpOperation<T> {
public:
    explicit InternetReachabilityWaiter(std::shared_ptr<IHttpOperation<T>> operation)
        : operation(std::move(operation)) {}

    engine::Task<std::shared_ptr<T>> SendAsync(engine::CancellationToken cancellation) override {
        return Run(operation, std::move(cancellation));
    }

private:
    static engine::Task<std::shared_ptr<T>> Run(std::shared_ptr<IHttpOperation<T>> operation,
                                                engine::CancellationToken cancellation) {
        co_await TaskExtensions::WaitForInternetReachableAsync(cancellation);
        co_return co_await operation->SendAsync(cancellation);
    }

    const std::shared_ptr<IHttpOperation<T>> operation;
};

struct InternetReachabilityWaiterExtensions {
    template <class T>
    static std::shared_ptr<InternetReachabilityWaiter<T>> AddInternetReachabilityWaiter(
        std::shared_ptr<IHttpOperation<T>> operation) {
        return std::make_shared<InternetReachabilityWaiter<T>>(std::move(operation));
    }
};

}  // namespace Modules::Http
