#pragma once
#include <string_view>

// The plug-in's debug trace. It does nothing: callers may pass anything.
class QYDebug {
public:
    static inline bool IsDebug = false;
    static inline bool IsEventLog = false;

    template <class T>
    static void Log(const T& /*message*/) {}
    template <class... A>
    static void LogT(std::string_view /*message*/, const A&... /*args*/) {}
};
