/*
 * Decides when each reminder is due and records it with localised text. A request enters through
 * UpdateNotification, which asks the owning manager for a date; RegisterNotification then moves it
 * out of the night, spreads it over the wanted days and draws the bodies. Nothing is recorded
 * until Register has set the saved registration flag, which happens a short delay after a claimed
 * daily gift once enough matches are played. The offline reminder takes its own path: it is
 * scheduled when the game goes to the background.
 */
#include "progression/NotificationManager.h"

#include "flight/GameManager.h"
#include "framework/CustomPrefs.h"
#include "framework/Scheduler.h"
#include "framework/utilities/ArrayExtension.h"
#include "guikit/LocalisationManager.h"
#include "platform/resources/ComponentRegistry.h"
#include "progression/GamePrefs.h"
#include "progression/GiftManager.h"
#include "progression/MissionsManager.h"
#include "progression/ProposalManager.h"
#include "progression/StatisticsManager.h"
#include "progression/SubscriptionManager.h"
#include "screens/DailyGiftScreen.h"

ENGINE_REGISTER_COMPONENT(NotificationManager);

namespace {
// The maps are keyed by int, so the enum needs no hash of its own.
int Key(LocalNotificationType type) { return static_cast<int>(type); }
}  // namespace

NotificationManager::NotificationManager() {
    const struct {
        LocalNotificationType type;
        const char* name;
    } types[] = {{LocalNotificationType::Daily, "daily"},
                 {LocalNotificationType::DailyGift, "dailygift"},
                 {LocalNotificationType::FreeChest, "freechest"},
                 {LocalNotificationType::MaxOfflineEarned, "maxofflineearned"},
                 {LocalNotificationType::SubscriptionReward, "subscriptionreward"},
                 {LocalNotificationType::DailyMission, "dailymission"}};
    // Builds keys by pattern: "daily" gives notifications.daily.key for the title, and
    // notifications.daily.text0 and notifications.daily.text1 for the bodies.
    for (const auto& t : types) {
        const std::string prefix = std::string("notifications.") + t.name;
        notificationKeys[Key(t.type)] = prefix + ".key";
        notificationTexts[Key(t.type)] = {prefix + ".text0", prefix + ".text1"};
    }
}

void NotificationManager::OnEnable() {
    GameManager::OnGameSuspend() += {this, &NotificationManager::GameManager_OnGameSuspend};
    DailyGiftScreen::OnGiftClaimed() += {this, &NotificationManager::DailyGiftScreen_OnGiftClaimed};
}

void NotificationManager::OnDisable() {
    GameManager::OnGameSuspend() -= {this, &NotificationManager::GameManager_OnGameSuspend};
    DailyGiftScreen::OnGiftClaimed() -= {this, &NotificationManager::DailyGiftScreen_OnGiftClaimed};
}

// [SECTION] Switches

bool NotificationManager::IsNotificationsEnabled() const {
    return CustomPrefs::GetBool(GamePrefs::IS_NOTIFICATIONS_ENABLED, true);
}

void NotificationManager::SetIsNotificationsEnabled(bool value) {
    // Setting the same value again must not schedule the defaults a second time.
    if (value == IsNotificationsEnabled()) return;
    CustomPrefs::SetBool(GamePrefs::IS_NOTIFICATIONS_ENABLED, value);
    // Runs after the flag is stored, since UpdateNotification reads it back. Switching off stops
    // later updates but leaves recorded entries in place.
    if (value) UpdateDefaultNotifications();
}

// False until Register runs, unlike the enabled switch, which starts as true.
// IsNotificationsAvailable needs both.
bool NotificationManager::IsRegisteredForNotifications() const {
    return CustomPrefs::GetBool(GamePrefs::IS_REGISTERED_FOR_NOTIFICATIONS, false);
}

void NotificationManager::SetIsRegisteredForNotifications(bool value) {
    CustomPrefs::SetBool(GamePrefs::IS_REGISTERED_FOR_NOTIFICATIONS, value);
}

void NotificationManager::Register() {
    if (IsRegisteredForNotifications()) return;
    // The flag must be set before the update, or UpdateNotification would find notifications
    // unavailable and schedule nothing.
    SetIsRegisteredForNotifications(true);
    UpdateDefaultNotifications();
}

// [SECTION] Schedule

void NotificationManager::UpdateDefaultNotifications() {
    // SubscriptionReward isn't among the defaults, so it needs its own UpdateNotification call.
    for (LocalNotificationType type :
         {LocalNotificationType::Daily, LocalNotificationType::DailyGift, LocalNotificationType::FreeChest,
          LocalNotificationType::MaxOfflineEarned, LocalNotificationType::DailyMission}) {
        UpdateNotification(type);
    }
}

void NotificationManager::UpdateNotification(LocalNotificationType type) {
    // Recorded before the availability check, so Requests also shows the requests that were turned
    // down.
    requests.push_back(type);
    if (!IsNotificationsAvailable()) return;
    switch (type) {
        case LocalNotificationType::Daily: {
            // Today's midnight plus 24 and 10 hours is tomorrow at 10:00. The series runs for 30
            // days from there, and today is left out.
            const engine::DateTime fire = engine::DateTime::Today()
                                              .AddHours(HOURS_IN_DAY + DAILY_NOTIFICATION_HOURS)
                                              .AddMinutes(DAILY_NOTIFICATION_MINUTES);
            RegisterNotification(type, fire, DAILY_NOTIFICATION_COUNT);
            break;
        }
        case LocalNotificationType::DailyGift:
            // The date belongs to the gift manager; without one the request ends here.
            if (const GiftManager* gifts = GiftManager::InstanceIfExist())
                RegisterNotification(type, gifts->NextDailyGiftDate(), 1);
            break;
        case LocalNotificationType::FreeChest:
            if (const ProposalManager* proposals = ProposalManager::InstanceIfExist())
                RegisterNotification(type, proposals->NextFreeChestDate(), 1);
            break;
        case LocalNotificationType::SubscriptionReward:
            if (const SubscriptionManager* subscription = SubscriptionManager::InstanceIfExist())
                RegisterNotification(type, subscription->NextSubscriptionRewardDate(), 1);
            break;
        case LocalNotificationType::DailyMission:
            if (const MissionsManager* missions = MissionsManager::InstanceIfExist())
                RegisterNotification(type, missions->NextMissionNotificationTime(), DAILY_MISSIONS_REPEAT_DAYS);
            break;
        // MaxOfflineEarned lands here: its time depends on the moment the player leaves, which the
        // suspend handler knows.
        default:
            break;
    }
}

// Records one entry a day, repeatTime in total. The hour is corrected once on the first date and
// carried to the later days; a repeatTime of 0 records nothing.
void NotificationManager::RegisterNotification(LocalNotificationType type, engine::DateTime fireDate, int repeatTime) {
    const std::string title = KeyByType(type);
    const engine::DateTime start = VerifyDate(fireDate);
    for (int i = 0; i < repeatTime; ++i) {
        // Drawn inside the loop, so the days of one series can have different bodies, while the
        // title stays the same.
        const std::string body = TextByType(type);
        RegisterLocalNotification(title, body, body, start.AddDays(i));
    }
}

void NotificationManager::RegisterLocalNotification(const std::string& key, const std::string& id,
                                                    const std::string& body, engine::DateTime fireDate) {
    // An unknown type yields an empty title or body and is dropped here, as is everything before
    // registration.
    if (key.empty() || id.empty() || body.empty() || !IsRegisteredForNotifications()) return;
    registered.push_back({key, id, body, fireDate});
}

// Without a localisation manager the key itself stands in for the text, so the entry isn't lost as
// empty.
std::string NotificationManager::Text(const std::string& key) {
    LocalisationManager* texts = LocalisationManager::InstanceIfExist();
    return texts ? texts->GetTextByKey(key) : key;
}

std::string NotificationManager::KeyByType(LocalNotificationType type) {
    const auto found = notificationKeys.find(Key(type));
    return found == notificationKeys.end() ? std::string() : Text(found->second);
}

std::string NotificationManager::TextByType(LocalNotificationType type) {
    const auto found = notificationTexts.find(Key(type));
    if (found == notificationTexts.end()) return {};
    // Picks one of the type's two bodies at random on each call.
    return Text(ArrayExtension::RandomObject(found->second));
}

engine::DateTime NotificationManager::VerifyDate(engine::DateTime date) {
    if (date.Hour() >= MIN_NOTIFICATION_HOUR) return date;
    // Only the hour is raised, the minutes stay: 03:45 gains 7 hours and becomes 10:45. A date at
    // 10:00 or later is returned unchanged.
    return date.AddHours(MIN_NOTIFICATION_HOUR - date.Hour());
}

// Titles come before bodies, but the order within each group is that of an unordered map, so
// callers can't rely on it.
std::vector<std::string> NotificationManager::TextKeys() const {
    std::vector<std::string> keys;
    for (const auto& [type, key] : notificationKeys) keys.push_back(key);
    for (const auto& [type, bodies] : notificationTexts) keys.insert(keys.end(), bodies.begin(), bodies.end());
    return keys;
}

// [SECTION] Events

void NotificationManager::GameManager_OnGameSuspend(bool isEnteredBackground, bool, engine::TimeSpan) {
    const ProposalManager* proposals = ProposalManager::InstanceIfExist();
    const bool isOfflineAllowed = proposals && proposals->IsOfflineEarningPopupAvailable();
    if (isEnteredBackground) {
        if (isOfflineAllowed) {
            const engine::DateTime fire =
                engine::DateTime::Now().AddMinutes(proposals->MaxDelayForOfflinePopup() / 60.0);
            RegisterNotification(LocalNotificationType::MaxOfflineEarned, fire, 1);
        }
        return;
    }
    if (isOfflineAllowed) UnregisterLocalNotification(KeyByType(LocalNotificationType::MaxOfflineEarned));
    // Each return asks for the daily series anew, counted from tomorrow of the day the player came
    // back.
    UpdateNotification(LocalNotificationType::Daily);
}

void NotificationManager::DailyGiftScreen_OnGiftClaimed() {
    const StatisticsManager* statistics = StatisticsManager::InstanceIfExist();
    // The player is registered only after some matches; a gift claimed earlier changes nothing,
    // and a later claim tries again.
    if (!statistics || statistics->MatchesCount() < matchesCountForRegisterNotifications) return;
    if (IsRegisteredForNotifications()) return;
    // The delayed call may come after this manager is gone, so it holds a Ref and checks it before
    // use. Two claims within the delay do no harm, as the second Register returns at once.
    const engine::Ref<NotificationManager> self(this);
    Modules::General::Scheduler::Instance()->CallMethodWithDelay(
        this,
        [self] {
            if (NotificationManager* manager = self.get()) manager->Register();
        },
        registerNotificationsDelay, false);
}
