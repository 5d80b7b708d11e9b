#pragma once

// Wall-clock seconds. It follows changes of the device clock (and local
// time zone changes), so it is no monotonic timer. Thread-safe.
class SystemTime {
public:
    // Local wall-clock time in seconds since 0001-01-01.
    static double time();
    // time() minus its value when the class was first used.
    static double timeSinceLaunch();
};
