/*
 * Splits the application identifier into its company and app parts and builds store prefixes from
 * it. Each getter looks in its own slot of one shared cache and computes the value on a miss,
 * calling other getters as needed: a leaderboard prefix asks for the dotted identifier, which asks
 * for the plain one. The getters return references into that cache, so none may be held across a
 * static reset, which empties it.
 */
#include "guikit/BundlePrefix.h"

#include <optional>

#include "platform/core/Application.h"
#include "platform/core/StaticState.h"

namespace {

struct Cache {
    std::optional<std::string> bundleID, companyID, appID, prefixBundleID, prefixLeaderboardID, prefixAchievementID,
        prefixInAppPurchaseID;
};

Cache& cache() {
    static Cache c;
    static engine::StaticReset reset{"BundlePrefix", [] { c = Cache{}; }};
    return c;
}

template <class F>
const std::string& Cached(std::optional<std::string>& slot, F compute) {
    // An empty string also fills the slot, so an empty result is not computed again.
    if (!slot) slot = compute();
    return *slot;
}

// Position of the second dot, when the identifier has a first dot after its
// first character and a second one after that.
std::optional<std::size_t> SecondDot(const std::string& id) {
    if (id.size() < 2) return std::nullopt;
    // Starting at 1 passes over a leading dot: ".a.b" then has only one dot left and gives no
    // result.
    std::size_t first = id.find('.', 1);
    if (first == std::string::npos) return std::nullopt;
    std::size_t second = id.find('.', first + 1);
    if (second == std::string::npos) return std::nullopt;
    return second;
}

}  // namespace

const std::string& BundlePrefix::BundleID() {
    return Cached(cache().bundleID, [] { return engine::Application::identifier(); });
}

const std::string& BundlePrefix::BundleCompanyID() {
    return Cached(cache().companyID, [] {
        const std::string& id = BundleID();
        auto dot = SecondDot(id);
        return dot ? id.substr(0, *dot) : std::string();
    });
}

const std::string& BundlePrefix::BundleAppID() {
    return Cached(cache().appID, [] {
        const std::string& id = BundleID();
        auto dot = SecondDot(id);
        // In "com.maker.app.beta" the second dot is at 9, so the text from 10 on is "app.beta";
        // later dots stay in.
        return dot ? id.substr(*dot + 1) : std::string();
    });
}

const std::string& BundlePrefix::PrefixBundleID() {
    return Cached(cache().prefixBundleID, [] { return BundleID() + DOT_SUFFIX; });
}

const std::string& BundlePrefix::PrefixLeaderboardID() {
    return Cached(cache().prefixLeaderboardID, [] { return PrefixBundleID() + LEADERBOARD_SUFFIX; });
}

const std::string& BundlePrefix::PrefixAchievementID() {
    return Cached(cache().prefixAchievementID, [] { return PrefixBundleID() + ACHIEVEMENT_SUFFIX; });
}

const std::string& BundlePrefix::PrefixInAppPurchaseID() {
    return Cached(cache().prefixInAppPurchaseID, [] { return PrefixBundleID() + IAP_SUFFIX; });
}
