/*
 * Supplies a fixed wait for a retrying wrapper and says when to give up. Failures are counted in
 * the object against the attempt limit, so without a Reset a new series of tries starts with part
 * of its limit already spent. The helpers wrap an operation and set it up in a chain, returning
 * the same repeater.
 */
#pragma once
#include "framework/http/BaseRepeater.h"

namespace Modules::Http {

// Waits Delay between tries; MaxAttempts tries in all (0 or less: retries
// until an answer below 400 or a cancellation).
template <class T>
class UniformRepeater final : public BaseRepeater<T> {
public:
    using BaseRepeater<T>::BaseRepeater;

    int Delay() const { return delay_; }
    void SetDelay(int value) { delay_ = value; }
    int MaxAttempts() const { return maxAttempts_; }
    void SetMaxAttempts(int value) { maxAttempts_ = value; }

    // Answers the next wait, or -1 when the tries are used up. With the defaults the first failure
    // gives 1000 and the second -1, so there is one retry; a limit of 1 gives -1 at once. Without
    // a limit nothing is counted, so endless retries cannot overflow the counter.
    int GetNextDelayTime() override {
        if (maxAttempts_ > 0) {
            ++attempt;
            if (attempt >= maxAttempts_) return -1;
        }
        return delay_;
    }
    void Reset() override { attempt = 0; }

private:
    int attempt = 0;
    int delay_ = 1000;
    int maxAttempts_ = 2;
};

struct UniformRepeaterExtensions {
    template <class T>
    static std::shared_ptr<UniformRepeater<T>> AddUniformRepeater(std::shared_ptr<IHttpOperation<T>> operation) {
        return std::make_shared<UniformRepeater<T>>(std::move(operation));
    }
    template <class T>
    static std::shared_ptr<UniformRepeater<T>> SetDelay(std::shared_ptr<UniformRepeater<T>> r, int delay) {
        r->SetDelay(delay);
        return r;
    }
    template <class T>
    static std::shared_ptr<UniformRepeater<T>> SetMaxAttempts(std::shared_ptr<UniformRepeater<T>> r, int maxAttempts) {
        r->SetMaxAttempts(maxAttempts);
        return r;
    }
    template <class T>
    static std::shared_ptr<UniformRepeater<T>> MakeInfinity(std::shared_ptr<UniformRepeater<T>> r) {
        // 0 skips the limit check, so GetNextDelayTime answers the plain delay each time.
        r->SetMaxAttempts(0);
        return r;
    }
};

}  // namespace Modules::Http
