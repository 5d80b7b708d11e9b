#pragma once
#include <string>

#include "progression/InstagramLinkType.h"

// One social account the player may follow for gems.
struct SubscribeLinkInfo {
    InstagramLinkType type = InstagramLinkType::None;
    std::string link;

    template <class V>
    void Fields(V& v) {
        v("type", type);
        v("link", link);
    }
};
