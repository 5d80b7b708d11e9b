/*
 * Declares the ids that name groups of sprite collections, the tables that map those ids to
 * collections, and the singleton through which groups are unloaded. Data fills the tables through
 * the nested Fields templates, which hand each group's id and its list of links to a visitor. The
 * Unload methods take a group id, or work across groups, together with a delay. A separate
 * component at the end keeps a sorting layer and order for a renderer and shares no state with the
 * manager.
 */
#pragma once
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "framework/SingletonBehaviour.h"
#include "platform/core/EnumNames.h"
#include "platform/sprites/Renderer.h"
#include "platform/sprites/SpriteCollectionData.h"
#include "world/BackgroundType.h"

// The values are explicit and leave gaps, such as 5 to 21, so an enumerator can be added without
// shifting the numbers of the others. Each enumerator also needs a row in EnumNames below.
enum class SpriteCollectionType : int {
    None = 0,
    Colony = 1,
    IceArctic = 2,
    Castellan = 3,
    SnowArctic = 4,
    Tundra = 5,
    FlyingCharacter = 21,
    BeatingCharacter = 22,
    Penguins = 31,
    Shark = 32,
    Obstacles = 41,
    Seal = 42,
    SealMoron = 43,
    Walrus = 44,
    Piranha = 45,
    A8 = 61,
    Color = 62,
    Penguin = 63,
    Missions = 64,
    DailyGift = 65,
    Countries = 66,
    Announcer = 67,
    Poop = 68,
    Roulette = 69,
    TapText = 70,
    Boards = 90,
    History = 91,
};

// The parameter is unnamed because only its type matters: it selects this overload for the enum.
// The returned span does not own its entries.
inline std::span<const engine::EnumEntry<SpriteCollectionType>> EnumNames(SpriteCollectionType) {
    using S = SpriteCollectionType;
    // Static storage keeps the array alive after the return, which the span relies on. An
    // enumerator without a row here still compiles but has no name in the table.
    static constexpr engine::EnumEntry<S> names[] = {{S::None, "None"},
                                                     {S::Colony, "Colony"},
                                                     {S::IceArctic, "IceArctic"},
                                                     {S::Castellan, "Castellan"},
                                                     {S::SnowArctic, "SnowArctic"},
                                                     {S::Tundra, "Tundra"},
                                                     {S::FlyingCharacter, "FlyingCharacter"},
                                                     {S::BeatingCharacter, "BeatingCharacter"},
                                                     {S::Penguins, "Penguins"},
                                                     {S::Shark, "Shark"},
                                                     {S::Obstacles, "Obstacles"},
                                                     {S::Seal, "Seal"},
                                                     {S::SealMoron, "SealMoron"},
                                                     {S::Walrus, "Walrus"},
                                                     {S::Piranha, "Piranha"},
                                                     {S::A8, "A8"},
                                                     {S::Color, "Color"},
                                                     {S::Penguin, "Penguin"},
                                                     {S::Missions, "Missions"},
                                                     {S::DailyGift, "DailyGift"},
                                                     {S::Countries, "Countries"},
                                                     {S::Announcer, "Announcer"},
                                                     {S::Poop, "Poop"},
                                                     {S::Roulette, "Roulette"},
                                                     {S::TapText, "TapText"},
                                                     {S::Boards, "Boards"},
                                                     {S::History, "History"}};
    return names;
}

// A collection named in data by its file name.
struct SpriteCollectionLink {
    // Shared ownership: as long as a link holds the pointer, the collection object stays alive,
    // even if its textures have been released. A default-made link holds null.
    std::shared_ptr<engine::SpriteCollectionData> data;
};
// A free function beside the link type, so generic reading code can find it by argument-dependent
// lookup.
bool ReadJsonValue(const nlohmann::json& j, SpriteCollectionLink& out, std::string& error);

// Groups the sprite collections that are only needed for a while, by
// location or by general group, and releases the textures of a group's
// collections that nothing retains any more, always a little later so that
// objects destroyed in the same frame have let go first. Keeps the names of
// the loaded collections for the developer overlay.
class SpriteCollectionsManager : public SingletonBehaviour<SpriteCollectionsManager> {
public:
    struct BackgroundSpriteCollection {
        BackgroundType backgroundType = BackgroundType::StartLocation;
        std::vector<SpriteCollectionLink> spriteCollections;

        // The visitor gets references to the members, so the same template can serve for reading
        // and for writing. The strings are the keys, so renaming one changes the data format.
        template <class V>
        void Fields(V& v) {
            v("backgroundType", backgroundType);
            v("spriteCollections", spriteCollections);
        }
    };
    struct GeneralSpriteCollection {
        // An entry whose data gives no type keeps None.
        SpriteCollectionType spriteCollectionType = SpriteCollectionType::None;
        std::vector<SpriteCollectionLink> spriteCollections;

        template <class V>
        void Fields(V& v) {
            v("spriteCollectionType", spriteCollectionType);
            v("spriteCollections", spriteCollections);
        }
    };

    // Both tables are plain vectors, so their types do not stop two entries from carrying the same
    // id.
    std::vector<BackgroundSpriteCollection> backgroundsSpriteCollections;
    std::vector<GeneralSpriteCollection> generalSpriteCollections;

    template <class V>
    void Fields(V& v) {
        v("backgroundsSpriteCollections", backgroundsSpriteCollections);
        v("generalSpriteCollections", generalSpriteCollections);
    }

    void OnEnable() override;
    void OnDisable() override;

    // A negative delay releases at once; otherwise after that many seconds
    // of game time.
    void UnloadGeneralSpriteCollection(SpriteCollectionType spriteCollectionType, float delay);
    void UnloadGeneralSpriteCollections(float delay);
    void UnloadBackgroundSpriteCollections(BackgroundType backgroundType, float delay);
    // The excluded type has no default, so each caller has to state one.
    void UnloadAllBackgroundSpriteCollections(BackgroundType excludeBackgroundType, float delay);

    // Loaded collections, without their "@2x" and "@4x".
    const std::vector<std::string>& ActiveSpriteCollections() const { return activeSpriteCollections; }

private:
    // Takes the release as a callable so it can be run now or kept for later. Whatever the
    // callable captures must still be valid when the delay ends.
    void RunOrSchedule(float delay, engine::Action<> release);
    // Static, so it works from the links it is given and has no instance state at hand. The span
    // only views them: the vector behind it must not be resized during the call.
    static void Release(std::span<const SpriteCollectionLink> collections);
    void SpriteCollectionData_OnInitialize(engine::SpriteCollectionData* collection);
    void SpriteCollectionData_OnReset(engine::SpriteCollectionData* collection);
    void CustomGUI_OnDebugGUI();

    // ActiveSpriteCollections returns this vector by reference, so a caller that keeps iterators
    // across a change to the list may be left with invalid ones.
    std::vector<std::string> activeSpriteCollections;
};

// Applies a sorting layer and order to the renderer of its object.
class SortingLayerRenderer : public engine::Component {
public:
    // Assigning this field or the next directly changes only the stored number; it does not reach
    // the renderer.
    int sortingLayerID = 0;
    int sortingOrder = 0;

    template <class V>
    void Fields(V& v) {
        v("sortingLayerID", sortingLayerID);
        v("sortingOrder", sortingOrder);
    }

    void Awake() override;

    // The getters answer from the stored fields and do not ask the renderer.
    int SortingLayerID() const { return sortingLayerID; }
    void SetSortingLayerID(int value);
    int SortingOrder() const { return sortingOrder; }
    void SetSortingOrder(int value);

private:
    engine::Renderer* CachedRenderer();

    engine::Ref<engine::Renderer> cachedRenderer;
    // Tells "not looked up yet" apart from "looked up and none found", since cachedRenderer is
    // empty in both cases.
    bool rendererLookedUp = false;
};
