/*
 * Carries event-sampling settings as plain data with ready defaults and no logic of its own. Each
 * object builds its own list of names, so pass it by reference where a copy is not needed.
 */
#pragma once
#include <string>
#include <vector>

namespace Modules::General::Abstraction {

// Which events an events-sampling service may drop, and how many of them.
struct SamplingAbTestData {
    // Off unless set, whatever the percentage and list below contain.
    bool IsSamplingMigrationAllowed = false;
    // A whole-number percentage; nothing here keeps it between 0 and 100.
    int SamplingDropPercent = 95;
    // Full event names, not patterns: matches_count_1 and matches_count_3 are separate entries.
    // The list is unsorted, so a binary search would not work on it. Assigning a new list replaces
    // these names instead of adding to them.
    std::vector<std::string> SamplingDropEvents{
        "mopub_interstitial_availability_check",
        "level_finish",
        "sublevel_finish",
        "level_start",
        "sublevel_start",
        "mopub_interstitial_request",
        "mopub_interstitial_answer",
        "mopub_video_request",
        "mopub_video_answer",
        "mopub_interstitial_show",
        "mopub_video_show",
        "mopub_video_availability_check",
        "mopub_interstitial_click",
        "mopub_video_click",
        "mopub_banner_availability_check",
        "mopub_banner_show",
        "mopub_banner_click",
        "af_mopub_video_reward_placement_show",
        "af_mopub_video_reward",
        "matches_count_1",
        "matches_count_3",
        "matches_count_7",
        "matches_count_15",
        "matches_count_30",
        "sessions_count_3",
        "matches_count_60",
        "matches_count_80",
        "matches_count_100",
        "sessions_count_10",
        "sessions_count_15",
        "sessions_count_20",
        "sessions_count_30",
        "chests9_finish",
        "chest_finish",
        "lottery_finish",
        "upgrade_purchased",
        "collection_open_by_button",
        "collection_item_selected",
        "piggy_bank_finish",
        "mopub_interstitial_try_show",
        "mopub_interstitial_close",
        "mopub_video_try_show",
        "mopub_video_close",
        "mopub_interstitial_expire",
        "mopub_video_expire",
    };
};

}  // namespace Modules::General::Abstraction
