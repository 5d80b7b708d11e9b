#pragma once
#include <string>
#include <vector>

#include "platform/core/Application.h"

// One language of the texts: the system languages it serves, its key table
// and the fonts its texts need (both text assets in assets/texts/, by name).
//
// Data names the languages as the engine names its system languages
// ("English").
struct LanguageAsset {
    std::vector<engine::SystemLanguage> languages;
    std::string fontsAsset;  // one font name per row
    std::string textAsset;   // the key table
    std::string languageName;

    friend bool operator==(const LanguageAsset&, const LanguageAsset&) = default;

    template <class V>
    void Fields(V& v) {
        v("languages", languages);
        v("fontsAsset", fontsAsset);
        v("textAsset", textAsset);
        v("languageName", languageName);
    }
};
