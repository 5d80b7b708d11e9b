/*
 * Defines the sharing events and raises them from the native entry points, on the calling thread.
 */
#include "monetization/KXSharingManager.h"

#include "platform/core/StaticState.h"

engine::AtomicEvent<int> KXSharingManager::OnShareComplete;
engine::AtomicEvent<int> KXSharingManager::OnShareDismiss;
engine::AtomicEvent<bool> KXSharingManager::OnSeriveOpened;

namespace {
// Drops the listeners on a reset, so none from before it is called afterwards.
engine::StaticReset reset_{"KXSharingManager", [] {
                               KXSharingManager::OnShareComplete.Clear();
                               KXSharingManager::OnShareDismiss.Clear();
                               KXSharingManager::OnSeriveOpened.Clear();
                           }};
}  // namespace

// Listeners get 0 whatever the activity, so the number tells them nothing about the service used.
void KXSharingManager::ShareServiceComplete(const char*) { OnShareComplete(0); }
void KXSharingManager::ShareServiceDismiss(const char*) { OnShareDismiss(0); }
void KXSharingManager::OpenService(bool success) { OnSeriveOpened(success); }
