#pragma once
#include <span>

#include "platform/core/EnumNames.h"
#include "screens/GUIPopup.h"

enum class HistoryType : int { BeginHistory = 0, ResultHistory = 1 };

inline std::span<const engine::EnumEntry<HistoryType>> EnumNames(HistoryType) {
    static constexpr engine::EnumEntry<HistoryType> names[] = {{HistoryType::BeginHistory, "BeginHistory"},
                                                               {HistoryType::ResultHistory, "ResultHistory"}};
    return names;
}

// The popup of a story (the opening one or the one after the last league).
// Each story is seen once: any hide clears its flag.
class HistoryPopup : public GUIPopup {
public:
    HistoryType historyType = HistoryType::BeginHistory;

    template <class V>
    void Fields(V& v) {
        GUIPopup::Fields(v);
        v("historyType", historyType);
    }

    using GUIPopup::Hide;
    void Hide(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) override;
};
