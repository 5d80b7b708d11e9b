#include "flight/FatalityBase.h"

#include "platform/core/StaticState.h"

namespace {
struct Statics {
    engine::Event<FatalityType> onFatalityStarted;
    engine::Event<FatalityType> onFatalityEnded;
};
Statics& statics() {
    static Statics s;
    static engine::StaticReset reset{"FatalityBase", [] { s = Statics{}; }};
    return s;
}
}  // namespace

engine::Event<FatalityType>& FatalityBase::OnFatalityStarted() { return statics().onFatalityStarted; }
engine::Event<FatalityType>& FatalityBase::OnFatalityEnded() { return statics().onFatalityEnded; }
