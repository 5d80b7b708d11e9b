#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "framework/SingletonBehaviour.h"
#include "guikit/LanguageAsset.h"
#include "platform/core/Event.h"

// Turns dotted text keys ("ui.…", "notifications.…") into the texts of the
// current language, read from a comma-separated key table: column 0 the key,
// column 1 free for notes, column 2 the text, in which "%tag_line%" is a line
// break and "%tag_comma%" a comma. Missing or textless keys show the key.
class LocalisationManager : public SingletonBehaviour<LocalisationManager> {
public:
    // A font the texts may use, by the name of its kit font data object
    // ("{font} data").
    using FontDataName = std::string;

    static constexpr const char* FontDataNameFormat = "{0} data";
    static constexpr const char* LineTag = "%tag_line%";
    static constexpr const char* CommaTag = "%tag_comma%";

    // Designer fields.
    std::string keysFile;  // the key table in force, a text asset by name
    LanguageAsset defaultLanguageAsset;
    std::vector<LanguageAsset> otherLanguagesAssets;
    std::vector<FontDataName> fontsData;

    template <class V>
    void Fields(V& v) {
        v("keysFile", keysFile);
        v("defaultLanguageAsset", defaultLanguageAsset);
        v("otherLanguagesAssets", otherLanguagesAssets);
        v("fontsData", fontsData);
    }

    void Awake() override;

    static engine::Event<>& OnLanguageChanged();

    // The key itself when the table has no text for it.
    std::string GetTextByKey(std::string_view key);
    // Through the manager when one exists (none is made), else the source.
    static std::string LocalizedStringOrSource(std::string_view source);

    // Built on first use.
    const std::unordered_map<std::string, std::string>& AllTexts();

    const std::string& KeysFile() const { return keysFile; }
    // Another table discards the built one; the next lookup reads the new one.
    void SetKeysFile(std::string value);

    const std::string& CurrentLanguageAssetLanguageName() const { return currentLanguageAsset.languageName; }
    void SetCurrentLanguageAssetLanguageName(std::string value) {
        currentLanguageAsset.languageName = std::move(value);
    }
    const std::vector<engine::SystemLanguage>& CurrentLanguageAssetLanguages() const {
        return currentLanguageAsset.languages;
    }
    void SetCurrentLanguageAssetLanguages(std::vector<engine::SystemLanguage> value) {
        currentLanguageAsset.languages = std::move(value);
    }
    const std::vector<FontDataName>& DefaultLanguageFonts();
    void SetDefaultLanguageFonts(std::vector<FontDataName> value) { defaultLanguageFonts = std::move(value); }
    const std::vector<FontDataName>& CurrentLanguageFonts() const { return currentLanguageFonts; }
    void SetCurrentLanguageFonts(std::vector<FontDataName> value) { currentLanguageFonts = std::move(value); }

    void ChangeLanguage(engine::SystemLanguage language);

private:
    std::vector<FontDataName> FontsOf(const std::string& fontsAsset) const;

    std::optional<std::unordered_map<std::string, std::string>> internal_allTexts;
    LanguageAsset currentLanguageAsset;
    std::vector<FontDataName> defaultLanguageFonts;
    std::vector<FontDataName> currentLanguageFonts;
};
