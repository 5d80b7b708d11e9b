/*
 * Finds texts by key and switches the language they come from. Lookups use a table that AllTexts
 * builds once from the keys file and keeps until SetKeysFile names another. ChangeLanguage picks
 * the asset for the language, hands its key table to SetKeysFile, renews the fonts and only then
 * raises the event, so listeners that look up texts at that moment get the new ones.
 */
#include "guikit/LocalisationManager.h"

#include <algorithm>

#include "framework/CustomDebug.h"
#include "framework/utilities/CSVReader.h"
#include "platform/core/StaticState.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/Resources.h"
#include "platform/resources/TextAsset.h"

ENGINE_REGISTER_COMPONENT(LocalisationManager);

namespace {

// The search resumes after the inserted text, so a replacement containing the sought text is not
// replaced again. The sought text must not be empty, or the loop would not end.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

const engine::TextAsset* LoadText(const std::string& name) {
    return name.empty() ? nullptr : engine::Resources::Load<engine::TextAsset>(name);
}

bool Serves(const LanguageAsset& asset, engine::SystemLanguage language) {
    return std::find(asset.languages.begin(), asset.languages.end(), language) != asset.languages.end();
}

}  // namespace

engine::Event<>& LocalisationManager::OnLanguageChanged() {
    static engine::Event<> event;
    static engine::StaticReset reset{"LocalisationManager", [] { event.Clear(); }};
    return event;
}

void LocalisationManager::Awake() {
    currentLanguageAsset = defaultLanguageAsset;
    currentLanguageFonts = DefaultLanguageFonts();
    SingletonBehaviour::Awake();
}

std::string LocalisationManager::GetTextByKey(std::string_view key) {
    const auto& texts = AllTexts();
    auto it = texts.find(std::string(key));
    return it != texts.end() ? it->second : std::string(key);
}

std::string LocalisationManager::LocalizedStringOrSource(std::string_view source) {
    LocalisationManager* manager = InstanceIfExist();
    if (!manager) return std::string(source);
    std::string text = manager->GetTextByKey(source);
    return text.empty() ? std::string(source) : text;
}

const std::unordered_map<std::string, std::string>& LocalisationManager::AllTexts() {
    if (internal_allTexts) return *internal_allTexts;
    // Set before loading, so a missing file leaves an empty table that is kept, not a new attempt
    // on each lookup.
    internal_allTexts.emplace();
    auto& texts = *internal_allTexts;
    const engine::TextAsset* file = LoadText(keysFile);
    if (!file) return texts;

    const auto grid = CSVReader::SplitCsvGrid(file->text());
    const int rows = grid.GetUpperBound(1);
    for (int row = 0; row < rows; ++row) {
        const std::string& key = grid(0, row);
        if (key.empty()) continue;
        // The first row with a text wins. A textless row is not stored, so a later row with the
        // same key can still supply one.
        if (texts.count(key)) {
            CustomDebug::LogError("KEY ALLREADY EXISTS = " + key);
            continue;
        }
        std::string text = grid.GetLength(0) > 2 ? grid(2, row) : std::string();
        if (text.empty()) {
            CustomDebug::LogWarning("Null ref in key : " + key);
            continue;
        }
        // The tags are replaced after the split, so a comma made here cannot divide a cell:
        // "a%tag_comma% b" becomes "a, b".
        ReplaceAll(text, LineTag, "\n");
        ReplaceAll(text, CommaTag, ",");
        texts.emplace(key, std::move(text));
    }
    return texts;
}

void LocalisationManager::SetKeysFile(std::string value) {
    // The same name keeps the built table. Another one destroys it, so references from AllTexts
    // must not be held across this call.
    if (value == keysFile) return;
    keysFile = std::move(value);
    internal_allTexts.reset();
}

const std::vector<LocalisationManager::FontDataName>& LocalisationManager::DefaultLanguageFonts() {
    // An empty list is not taken as a result: the next call tries again.
    if (!defaultLanguageFonts.empty()) return defaultLanguageFonts;
    const LanguageAsset& asset = defaultLanguageAsset;
    if (LoadText(asset.textAsset) && LoadText(asset.fontsAsset)) {
        defaultLanguageFonts = FontsOf(asset.fontsAsset);
    }
    return defaultLanguageFonts;
}

std::vector<LocalisationManager::FontDataName> LocalisationManager::FontsOf(const std::string& fontsAsset) const {
    std::vector<FontDataName> fonts;
    const engine::TextAsset* file = LoadText(fontsAsset);
    if (!file) return fonts;
    for (const std::string& row : CSVReader::SplitCsvGridByRows(file->text())) {
        // A row "Arial" looks for "Arial data"; a name not in fontsData is left out without a
        // message.
        std::string wanted = FontDataNameFormat;
        ReplaceAll(wanted, "{0}", row);
        auto match = std::find(fontsData.begin(), fontsData.end(), wanted);
        if (match != fontsData.end()) fonts.push_back(*match);
    }
    return fonts;
}

void LocalisationManager::ChangeLanguage(engine::SystemLanguage language) {
    // The default asset is asked first, then the others in list order. It also stands in for a
    // language that no asset serves.
    const LanguageAsset* next = &defaultLanguageAsset;
    if (!Serves(defaultLanguageAsset, language)) {
        for (const auto& other : otherLanguagesAssets) {
            if (Serves(other, language)) {
                next = &other;
                break;
            }
        }
    }
    if (!(*next == currentLanguageAsset)) {
        currentLanguageAsset = *next;
        SetKeysFile(currentLanguageAsset.textAsset);
        // If the fonts asset does not load, the previous fonts stay in force.
        if (LoadText(currentLanguageAsset.fontsAsset)) currentLanguageFonts = FontsOf(currentLanguageAsset.fontsAsset);
    }
    // Raised even when the asset stayed the same.
    OnLanguageChanged().Invoke();
}
