#pragma once
#include <string>
#include <vector>

// One language of the texts: the system languages it serves, its key table
// and the fonts its texts need (both text assets in assets/texts/, by name).
//
// Languages are named as the engine names its system languages ("English").
struct LanguageAsset {
    std::vector<std::string> languages;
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
