/*
 * Supplies growing waits for a retrying wrapper: each failure raises a counter, and the wait is
 * that counter times the base delay, until the cap or the attempt limit steps in. The count lives
 * in the object, so without a Reset a new series of tries goes on from the old count. The helpers
 * wrap an operation and set its limits in a chain.
 */
#pragma once
#include "framework/http/BaseRepeater.h"

namespace Modules::Http {

// Waits BaseDelay x the number of failures so far, capped by MaxDelay (0 or
// less: no cap); MaxAttempts tries in all (0 or less: no limit).
template <class T>
class IncrementalRepeater : public BaseRepeater<T> {
public:
    using BaseRepeater<T>::BaseRepeater;

    int BaseDelay() const { return baseDelay_; }
    void SetBaseDelay(int value) { baseDelay_ = value; }
    int MaxDelay() const { return maxDelay_; }
    void SetMaxDelay(int value) { maxDelay_ = value; }
    int MaxAttempts() const { return maxAttempts_; }
    void SetMaxAttempts(int value) { maxAttempts_ = value; }

    // Counts the failure first, then answers the next wait, or -1 when the tries are used up. With
    // the defaults, three failures give 1000, 2000 and -1; a MaxDelay of 1500 would cut the second
    // wait to 1500.
    int GetNextDelayTime() override {
        ++attempt;
        if (maxAttempts_ > 0 && attempt >= maxAttempts_) return -1;
        int delay = baseDelay_ * attempt;
        if (maxDelay_ > 0 && maxDelay_ < delay) delay = maxDelay_;
        return delay;
    }
    void Reset() override { attempt = 0; }

protected:
    int attempt = 0;

private:
    int baseDelay_ = 1000;
    int maxDelay_ = 0;
    int maxAttempts_ = 3;
};

struct IncrementalRepeaterExtensions {
    template <class T>
    static std::shared_ptr<IncrementalRepeater<T>> AddIncrementalRepeater(
        std::shared_ptr<IHttpOperation<T>> operation) {
        return std::make_shared<IncrementalRepeater<T>>(std::move(operation));
    }
    template <class T>
    static std::shared_ptr<IncrementalRepeater<T>> SetBaseDelay(std::shared_ptr<IncrementalRepeater<T>> r, int delay) {
        r->SetBaseDelay(delay);
        return r;
    }
    template <class T>
    static std::shared_ptr<IncrementalRepeater<T>> SetMaxDelay(std::shared_ptr<IncrementalRepeater<T>> r, int delay) {
        r->SetMaxDelay(delay);
        return r;
    }
    template <class T>
    static std::shared_ptr<IncrementalRepeater<T>> SetMaxAttempts(std::shared_ptr<IncrementalRepeater<T>> r,
                                                                  int maxAttempts) {
        r->SetMaxAttempts(maxAttempts);
        return r;
    }
    template <class T>
    static std::shared_ptr<IncrementalRepeater<T>> MakeInfinity(std::shared_ptr<IncrementalRepeater<T>> r) {
        // With no limit the count still rises, so the waits keep growing unless MaxDelay is set.
        r->SetMaxAttempts(0);
        return r;
    }
};

}  // namespace Modules::Http
