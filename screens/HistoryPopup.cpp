#include "screens/HistoryPopup.h"

#include "platform/input/UIItem.h"
#include "platform/resources/ComponentRegistry.h"
#include "progression/StatisticsManager.h"

ENGINE_REGISTER_COMPONENT(HistoryPopup);

void HistoryPopup::Hide(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) {
    GUIPopup::Hide(onFinished, isImmediately, delay, callInvokes);
    StatisticsManager* statistics = StatisticsManager::Instance();
    if (!statistics) return;
    switch (historyType) {
        case HistoryType::ResultHistory:
            statistics->SetIsResultHistoryAvailable(false);
            break;
        case HistoryType::BeginHistory:
            statistics->SetIsHistoryAvailable(false);
            break;
    }
}
