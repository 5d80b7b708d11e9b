/*
 * Defines the three network states and gives each a fixed text.
 */
#pragma once

namespace Modules::Networking {

enum class NetworkStatus : int { NotReachable = 0, ReachableViaWwan = 1, ReachableViaWiFi = 2 };

inline const char* ToString(NetworkStatus status) {
    switch (status) {
        case NetworkStatus::NotReachable:
            return "NotReachable";
        case NetworkStatus::ReachableViaWwan:
            return "ReachableViaWwan";
        case NetworkStatus::ReachableViaWiFi:
            return "ReachableViaWiFi";
    }
    // Reached by a number outside the enum, which a cast from a plain int can produce.
    return "Unknown";
}

}  // namespace Modules::Networking
