#pragma once
#include "framework/ScriptableSingleton.h"

// The reference screen the GUI is authored for, in GUI pixels.
class SizeHelperSettings : public ScriptableSingleton<SizeHelperSettings> {
public:
    int baseWidth = 640;
    int baseHeight = 1136;
    bool isLayoutUpdaterUseScreenDimensions = false;  // read by the editor only

    template <class V>
    void Fields(V& v) {
        v("baseWidth", baseWidth);
        v("baseHeight", baseHeight);
        v("isLayoutUpdaterUseScreenDimensions", isLayoutUpdaterUseScreenDimensions);
    }
};
