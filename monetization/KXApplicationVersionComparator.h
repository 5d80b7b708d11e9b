#pragma once

// The store's latest-version check; this platform cannot ask.
class KXApplicationVersionComparator {
public:
    KXApplicationVersionComparator() = delete;
    static bool IsCurrentGameVersionLatest() { return false; }
};
