/*
 * Sets up the scene that menu tests share and keeps pointers to its managers for them. SetUp
 * builds on the base fixture in a fixed order: template folders, screens and popups, managers, the
 * level with its characters, and last the pre-load event. Tests then call ShowMenu to get the menu
 * on screen.
 */
#pragma once
#include <filesystem>

#include "SourcePaths.h"
#include "flight/BeatingCharacter.h"
#include "flight/FlyingCharacter.h"
#include "flight/GameManager.h"
#include "flight/Level.h"
#include "flight/LevelsManager.h"
#include "platform/core/GameObject.h"
#include "platform/resources/Template.h"
#include "progression/BitManager.h"
#include "progression/ContentManager.h"
#include "progression/GiftManager.h"
#include "progression/ProposalManager.h"
#include "progression/TutorialManager.h"
#include "progression/UpgradeManager.h"
#include "screens/MenuScreen.h"
#include "tests/screens/GameGuiFixture.h"

namespace screenstest {

// The game's menu, gift screen and menu popups with the game's managers
// (upgrades, gifts, bats, the bat list's rows, effects) over the shell and a
// level with a stand-in penguin and bear. The roulette is a stand-in screen.
class MenuOffersFixture : public GameGuiFixture {
protected:
    void SetUp() override {
        GameGuiFixture::SetUp();
        namespace fs = std::filesystem;
        const fs::path assets = fs::path(GAME_SOURCE_DIR) / "assets";
        for (const char* folder : {"Bits", "Flight", "Course"}) {
            // Links the real template folders into the test's data directory, so the templates
            // instantiated below can be found by name. This must come before the first of them is
            // used; the call throws if a link cannot be made, for example because the name is
            // taken.
            fs::create_directory_symlink(assets / "templates" / folder, fs::path(dataDir()) / "templates" / folder);
        }
        UseScreens({"GUI/Screens/MenuScreen", "GUI/Screens/DailyGiftScreen", "Screens/Roulette", "Screens/Game"});
        UsePopups({"GUI/Popups/SettingsPopup", "GUI/Popups/BitsChoosingPopup", "GUI/Popups/BitPopup",
                   "GUI/Popups/DailyMissionsPopup", "Popups/NoInternet"});
        upgrades = engine::Instantiate<UpgradeManager>("Progression/UpgradeManager");
        gifts = engine::Instantiate<GiftManager>("Progression/GiftManager");
        engine::Instantiate(std::string_view("World/ParticleSystemManager"));
        content = engine::Instantiate<ContentManager>("Flight/ContentManager");
        bits = engine::Instantiate<BitManager>("Bits/BitManager");
        // Takes over a proposal manager that already exists and creates one only if there is none,
        // so there are not two.
        proposals = ProposalManager::InstanceIfExist();
        if (!proposals) proposals = engine::GameObject::Create("Proposals")->AddComponent<ProposalManager>();
        shell = engine::GameObject::Create("Shell")->AddComponent<GameManager>();
        auto* levels = engine::GameObject::Create("Levels")->AddComponent<LevelsManager>();
        level = engine::GameObject::Create("Level")->AddComponent<Level>();
        // The level becomes the current one and gets both characters before the pre-load event is
        // raised.
        levels->currentLevel = level;
        level->currentFlyingCharacter = engine::GameObject::Create("Penguin")->AddComponent<FlyingCharacter>();
        level->currentBeatingCharacter = engine::GameObject::Create("Bear")->AddComponent<BeatingCharacter>();
        tutorials = engine::GameObject::Create("Tutorials")->AddComponent<TutorialManager>();
        tutorials->SetIsUpgradeTutorialFinished(true);
        // Raised only once the managers above exist, so that they can respond to it. One frame
        // follows before input is enabled in the shell's name.
        GameManager::OnGamePreLoad().Invoke();  // the effect pools
        engine->RunFrames(1);
        GUIManager::InputEnable(shell);
    }

    // Lets the screen change settle before looking the menu up, so the caller gets a menu that is
    // ready to use.
    MenuScreen* ShowMenu() {
        screens->ShowScreen(GUIScreenType::Menu);
        Settle();
        return screens->ScreenByType<MenuScreen>(GUIScreenType::Menu);
    }

    // Null until SetUp has run; a derived fixture with its own SetUp has to call this one before
    // using them.
    UpgradeManager* upgrades = nullptr;
    GiftManager* gifts = nullptr;
    ContentManager* content = nullptr;
    BitManager* bits = nullptr;
    ProposalManager* proposals = nullptr;
    GameManager* shell = nullptr;
    Level* level = nullptr;
    TutorialManager* tutorials = nullptr;
};

}  // namespace screenstest
