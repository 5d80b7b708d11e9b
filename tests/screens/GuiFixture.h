/*
 * Builds a complete GUI root for each test: sound, camera, the three managers and templates
 * written as JSON into the test's folder. The templates are written and the data path is set
 * before the managers are given their template names, and a finished game load is announced at the
 * end. Tests then work through the manager pointers, run frames with Settle and read the lock
 * holders and volumes through the helpers.
 */
#pragma once
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "audio/SoundsCategory.h"
#include "audio/SoundsManager.h"
#include "flight/AudioManager.h"
#include "flight/GameManager.h"
#include "guikit/LocalisationManager.h"
#include "platform/Engine.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Camera2D.h"
#include "platform/camera/Screen.h"
#include "platform/input/UICamera.h"
#include "platform/input/UIManager.h"
#include "screens/GUIManager.h"
#include "screens/GUIPopupManager.h"
#include "screens/GUIScreenManager.h"
#include "support/EngineTest.h"

namespace screenstest {

// The game's English table, as the shell's localisation object holds it.
inline LocalisationManager* MakeEnglishLocalisation() {
    engine::GameObject* go = engine::GameObject::Create("Localisation");
    // The fields are filled while the object is inactive, so they are in place by the time it is
    // switched on.
    go->SetActive(false);
    auto* localisation = go->AddComponent<LocalisationManager>();
    localisation->keysFile = "localization_english";
    localisation->defaultLanguageAsset = {
        {engine::SystemLanguage::English}, "fonts_english", "localization_english", "English"};
    go->SetActive(true);
    return localisation;
}

// A GUI root over a 1000 x 500 screen: the GUI camera far in front of the
// managers, the three managers, and the sound front end with "Music" at 0.6,
// "InGame" at 0.8 and the popup sound. Every screen and popup template is
// a panel whose body scales in over 0.25 s; popups have a close button over
// the middle of the screen; the daily gift's screen is a BackScreen (the
// test registers it). The transition plane scales in over 0.5 s. Templates
// are written into the test's folder.
class GuiFixture : public testsupport::EngineTest {
protected:
    static constexpr int kSettleFrames = 40;  // past a 0.25 s animation and its poll

    // The order matters: the categories need the sounds manager, and the GUI managers need the
    // root they hang under. A derived fixture calls this first and then changes what it needs.
    void SetUp() override {
        EngineTest::SetUp();
        engine::Screen::SetResolution(1000, 500);
        WriteTemplates();
        engine::Application::SetDataPath(dataDir());

        engine::GameObject::Create("Listener")->AddComponent<engine::AudioListener>();
        sounds = engine::GameObject::Create("SoundsManager")->AddComponent<SoundsManager>();
        sounds->SimpleSoundPrefab = engine::TemplateRef("Audio/SimpleSound");
        // Room for more than the three categories added below, so no push_back moves the ones
        // already stored.
        sounds->AudioCategories.reserve(4);
        AddCategory("Music", 0.6f, "main_theme");
        AddCategory("InGame", 0.8f, "coin_collision");
        AddCategory("UI", 0.9f, "popup_show");
        audio = engine::GameObject::Create("AudioManager")->AddComponent<AudioManager>();

        auto* cameraObject = engine::GameObject::Create("GUICamera");
        cameraObject->transform()->SetPosition({500, 250, -1000});
        // Half of the 500 pixel height, so one world unit is one pixel. With the camera at 500,
        // 250 the screen's lower left corner is the world's origin.
        cameraObject->AddComponent<engine::Camera>()->orthographicSize = 250;
        cameraObject->AddComponent<engine::UICamera>();
        auto* camera2D = cameraObject->AddComponent<engine::Camera2D>();
        camera2D->SetNativeResolution({1000, 500});

        engine::GameObject* root = engine::GameObject::Create("GUI");
        root->transform()->SetPosition({500, 250, 0});
        gui = root->AddComponent<GUIManager>();
        gui->guiCamera = camera2D;
        screens = AddChild(root, "Screens")->AddComponent<GUIScreenManager>();
        popups = AddChild(root, "Popups")->AddComponent<GUIPopupManager>();
        // The names must match the files from WriteTemplates: "Menu" becomes "Screens/Menu",
        // written as templates/Screens/Menu.json.
        for (const char* type : kScreenTypes) screens->screenTemplates.emplace_back(std::string("Screens/") + type);
        for (const char* type : kPopupTypes) popups->popupTemplates.emplace_back(std::string("Popups/") + type);
        screens->switchPlaneTemplate = engine::TemplateRef("SwitchPlane");

        // Announces the end of loading while no splash is set. A test that wants a splash has to
        // assign one and raise the event again.
        GameManager::OnGamePostLoad().Invoke();
        // Lets a test compare the whole list of logged errors with its own.
        log->Clear();
    }

    static engine::GameObject* AddChild(engine::GameObject* parent, const char* name) {
        engine::GameObject* child = engine::GameObject::Create(name);
        child->transform()->SetParent(parent->transform(), false);
        return child;
    }

    // Needs sounds to be set, since the category is built on it and stored in it. Each category
    // gets a single item.
    void AddCategory(const char* name, float volume, const char* item) {
        SoundsCategory category(sounds);
        category.Name = name;
        category.SetVolume(volume);
        SoundItem sound;
        sound.Name = item;
        sound.MinTimeBetweenPlays = 0.0f;
        SoundSubItem sub;
        // A silent half-second clip stands in for a sound file, so the fixture needs no audio
        // assets.
        sub.clip = engine::AudioClip::Silent(0.5);
        sound.subItems.push_back(std::move(sub));
        category.AudioItems.push_back(std::move(sound));
        sounds->AudioCategories.push_back(std::move(category));
    }

    static float Volume(const char* category) { return SoundsManager::GetCategoryVolume(category); }

    // Names of the objects that hold the GUI lock, in order.
    std::vector<std::string> Holders() const {
        std::vector<std::string> names;
        // A sender that was destroyed while it held the lock shows up as "?", so a leaked lock is
        // still visible in the list.
        for (const auto& sender : gui->disablesInput) names.push_back(sender ? sender->gameObject()->name() : "?");
        return names;
    }

    // Enough for one screen or popup; a change behind the transition plane takes longer.
    void Settle() { engine->RunFrames(kSettleFrames); }

    // A screen type's name as its template and object carry it.
    static constexpr const char* kScreenTypes[] = {"Menu",    "Game",      "DailyGift",   "Roulette",
                                                   "Loading", "Universal", "LeaderBoard", "WhackAMole"};
    static constexpr const char* kPopupTypes[] = {"Settings", "Pause", "NoInternet", "NoVideo", "MoneyFlying"};

    SoundsManager* sounds = nullptr;
    AudioManager* audio = nullptr;
    GUIManager* gui = nullptr;
    GUIScreenManager* screens = nullptr;
    GUIPopupManager* popups = nullptr;

private:
    // The arrays of type names drive both the files and the managers' lists, so a name added there
    // gets its template and its entry together.
    void WriteTemplates() const {
        namespace fs = std::filesystem;
        const fs::path templates = fs::path(dataDir()) / "templates";
        fs::create_directories(templates / "Audio");
        fs::create_directories(templates / "Screens");
        fs::create_directories(templates / "Popups");
        Write(templates / "Audio/SimpleSound.json",
              R"({"$type": "Template", "name": "SimpleSound", "components": [)"
              R"({"type": "PoolableObject"}, {"type": "AudioSource"}, {"type": "SingleSoundObject"}]})");
        for (const char* type : kScreenTypes)
            Write(templates / "Screens" / (std::string(type) + ".json"), Screen(type));
        for (const char* type : kPopupTypes) Write(templates / "Popups" / (std::string(type) + ".json"), Popup(type));
        Write(templates / "SwitchPlane.json",
              R"({"$type": "Template", "name": "SwitchPlane", "components": [)"
              R"({"type": "GUIControl", "fields": {)" +
                  Tweens() +
                  R"(}}, {"type": "SwitchPlane", "fields": {"mainControl": {"ref": "", "component": "GUIControl"}}}],)"
                  R"( "children": [)" +
                  Body() + "]}");
    }

    // The stream is a temporary: the file is flushed and closed at the end of the statement,
    // before anything reads it.
    static void Write(const std::filesystem::path& path, const std::string& text) { std::ofstream(path) << text; }

    // The child's name is what the reference in Tweens points to, so the two must change together.
    static std::string Body() {
        return R"({"name": "Body", "components": [{"type": "TweenScale", "fields": {"duration": 0.25}}]})";
    }
    // A piece of a "fields" object without its own braces; the callers put it after their own
    // fields or alone.
    static std::string Tweens() {
        return R"("isAnimatingIgnoreTimeScale": true, "tweensData": [{"tween": {"ref": "Body", "component": "TweenScale"}}])";
    }
    // The type serves as object name and screenType alike, which is why the lock holder of a shown
    // Menu reads "Menu(Clone)". DailyGift alone gets BackScreen, so a test that shows it must have
    // registered that component.
    static std::string Screen(const std::string& type) {
        const std::string component = type == "DailyGift" ? "BackScreen" : "GUIScreen";
        return R"({"$type": "Template", "name": ")" + type + R"(", "components": [{"type": ")" + component +
               R"(", "fields": {)" + R"("screenType": ")" + type + R"(", )" + Tweens() + "}}], \"children\": [" +
               Body() + "]}";
    }
    // Adds a "Close" child with a collider of 200 x 100 and a UIItem, which gives taps a target,
    // and points closeButton to it by name.
    static std::string Popup(const std::string& type) {
        return R"({"$type": "Template", "name": ")" + type + R"(", "components": [{"type": "GUIPopup", "fields": {)" +
               R"("popupType": ")" + type + R"(", "closeButton": {"ref": "Close"}, )" + Tweens() +
               R"(}}, {"type": "SortingGroup"}], "children": [)" + Body() +
               R"(, {"name": "Close", "components": [{"type": "BoxCollider", "fields": {"size": [200, 100, 1]}}, )"
               R"({"type": "UIItem"}]}]})";
    }
};

}  // namespace screenstest
