/*
 * Plain values for timing full-screen test adverts, with defaults of 15 for the advert and 5 for
 * the close button. A visitor passed to Fields gets each value by reference under its stored name,
 * so it can read or overwrite them.
 */
#pragma once

namespace Modules::Advertising {

// Timing of the editor service's full-screen test adverts.
struct VideoSettings {
    float fullScreenAdDuration = 15.0f;
    float interstitialCloseButtonDelay = 5.0f;
    bool shouldUseUnscaledDeltaTime = false;

    float FullScreenAdDuration() const { return fullScreenAdDuration; }
    float InterstitialCloseButtonDelay() const { return interstitialCloseButtonDelay; }
    bool ShouldUseUnscaledDeltaTime() const { return shouldUseUnscaledDeltaTime; }

    template <class V>
    void Fields(V& v) {
        v("fullScreenAdDuration", fullScreenAdDuration);
        v("interstitialCloseButtonDelay", interstitialCloseButtonDelay);
        v("shouldUseUnscaledDeltaTime", shouldUseUnscaledDeltaTime);
    }
};

}  // namespace Modules::Advertising
