#pragma once
#include <memory>
#include <utility>

#include "framework/http/HttpResponseCode.h"
#include "framework/http/IHttpClient.h"
#include "framework/http/TaskExtensions.h"
#include "platform/core/Debug.h"
#include "platform/format/Format.h"

namespace Modules::Http {

// Sends the wrapped operation again while it answers an error code (400 or
// more), waiting as the policy says; the last answer is the result when the
// policy gives up. Failures of the operation are not retried. One wrapper
// runs one send at a time (they would share its counter). A wrapper owned by
// a shared pointer is held by each of its sends, so a temporary one lives
// until its send ends; any other must be kept alive by its owner.
template <class T>
class BaseRepeater : public IHttpPolicy<T>,
                     public IHttpOperation<T>,
                     public std::enable_shared_from_this<BaseRepeater<T>> {
public:
    static constexpr const char* RetryLogFormat = "[{0}] Retry to perform operation in {1} milliseconds.";

    explicit BaseRepeater(std::shared_ptr<IHttpOperation<T>> operation) : operation(std::move(operation)) {}

    engine::Task<std::shared_ptr<T>> SendAsync(engine::CancellationToken cancellation) override {
        return Run(this->weak_from_this().lock(), *this, std::move(cancellation));
    }

    // Milliseconds before the next try; negative: no further try.
    virtual int GetNextDelayTime() = 0;
    virtual void Reset() = 0;

protected:
    const std::shared_ptr<IHttpOperation<T>> operation;

private:
    // `hold` keeps `self` alive in the coroutine's frame.
    static engine::Task<std::shared_ptr<T>> Run([[maybe_unused]] std::shared_ptr<BaseRepeater> hold, BaseRepeater& self,
                                                engine::CancellationToken cancellation) {
        self.Reset();
        for (;;) {
            std::shared_ptr<T> response = co_await self.operation->SendAsync(cancellation);
            if (response->ResponseCode() < HttpResponseCode::BadRequest) co_return response;
            int delay = self.GetNextDelayTime();
            if (delay < 0) co_return response;
            engine::Debug::Log(engine::Format(RetryLogFormat, "BaseRepeater", delay));
            co_await TaskExtensions::Delay(delay, cancellation);
        }
    }
};

}  // namespace Modules::Http
