/*
 * Checks the sound library and its playback by stepping a test engine frame by frame, so elapsed
 * time is given as a number of frames. The library tests build categories and items in memory and
 * ask the manager for them. The playback tests go through the static SoundsManager calls, then
 * inspect the returned SoundObject or count the instances still playing. The fixture supplies the
 * manager, the engine and the log, and several failures are checked twice, as a null result and as
 * a log entry. Items have to be added before a call can find them, and most playing counts are
 * read after frames have run.
 */
#include <cmath>

#include "audio/SoundSettings.h"
#include "audio/SoundUtility.h"
#include "tests/audio/AudioFixture.h"

using audiotest::AudioFixture;
using engine::LogType;

namespace {

class SoundLibraryTest : public AudioFixture {};
class SoundPlaybackTest : public AudioFixture {};

TEST_F(SoundLibraryTest, CumulativeProbabilitiesEndAtOneAndZeroWeightsAreNotFinite) {
    auto& c = AddCategory("InGame");
    AddItem(c, "one", 1);
    auto& weighted = AddItem(c, "weighted", 3);
    // The weights 1, 3 and 4 add up to 8, so the running sums are 1/8 = 0.125, 4/8 = 0.5 and 8/8 =
    // 1.
    weighted.subItems[0].Probability = 1;
    weighted.subItems[1].Probability = 3;
    weighted.subItems[2].Probability = 4;
    auto& zero = AddItem(c, "zero", 2);
    // With both weights at 0 the total is 0 as well, so scaling the sums to end at 1 gives no
    // finite number.
    zero.subItems[0].Probability = 0;
    zero.subItems[1].Probability = 0;
    manager->ValidateSounds();

    // Held by reference, so the sums are read from the manager's own items after validation.
    const auto& cats = manager->AudioCategories[0].AudioItems;
    EXPECT_FLOAT_EQ(cats[0].subItems[0].SummedProbability(), 1.0f);
    EXPECT_FLOAT_EQ(cats[1].subItems[0].SummedProbability(), 0.125f);
    EXPECT_FLOAT_EQ(cats[1].subItems[1].SummedProbability(), 0.5f);
    EXPECT_FLOAT_EQ(cats[1].subItems[2].SummedProbability(), 1.0f);
    EXPECT_FALSE(std::isfinite(cats[2].subItems[0].SummedProbability()));
    // Picks by weight then fall through to the last variant.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(manager->AudioCategories[0].AudioItems[2].ChooseRandomSubitem(true), 1);
}

TEST_F(SoundLibraryTest, LookupsRefreshBackReferencesAndTheFirstOfTwoNamesWins) {
    auto& music = AddCategory("Music");
    auto& ui = AddCategory("UI");
    // The two volumes tell the namesakes apart: 0.5 can only come from the item in Music, the
    // category added first.
    AddItem(music, "dup").Volume = 0.5f;
    AddItem(ui, "dup").Volume = 0.9f;
    AddItem(ui, "solo");

    // The lookup is repeated so that an answer that holds only the first time is caught.
    for (int lookup = 0; lookup < 2; ++lookup) {
        SoundItem* item = manager->GetAudioItem("dup");
        ASSERT_NE(item, nullptr);
        EXPECT_FLOAT_EQ(item->Volume, 0.5f);
        // The addresses are compared, so the back reference must lead to the category stored in
        // the manager and not to a copy of it.
        EXPECT_EQ(item->Category(), &manager->AudioCategories[0]);
        EXPECT_EQ(item->subItems[0].Item, item);
        EXPECT_TRUE(log->Contains(LogType::Error, "dup UI")) << "lookup " << lookup;
    }
    // Three items were added under two distinct names, and the second "dup" is left out of the
    // list.
    EXPECT_EQ(manager->AllSoundItems().size(), 2u);
    EXPECT_TRUE(log->Contains(LogType::Error, "dup UI"));
    // A renamed item is found under its new name only.
    manager->AudioCategories[1].AudioItems[1].Name = "renamed";
    // Nothing but the field was changed and no refresh was requested, so a lookup must not answer
    // from a table built under the old name.
    EXPECT_EQ(manager->GetAudioItem("solo"), nullptr);
    EXPECT_NE(manager->GetAudioItem("renamed"), nullptr);
    EXPECT_TRUE(log->Contains(LogType::Error, "dup UI"));
}

TEST_F(SoundLibraryTest, CategoriesByExactNameWithParentsLinkedOnDemand) {
    auto& parent = AddCategory("Parent", 0.5f);
    (void)parent;
    auto& child = AddCategory("Child", 0.4f);
    child.parentCategoryName = "Parent";
    // The match is case-sensitive.
    EXPECT_EQ(manager->GetCategory("child"), nullptr);
    SoundsCategory* c = manager->GetCategory("Child");
    ASSERT_NE(c, nullptr);
    EXPECT_FLOAT_EQ(c->VolumeTotal(), 0.4f);  // not linked yet
    // Asking for the parent is what resolves parentCategoryName into a link. From here on
    // VolumeTotal multiplies by the parent: 0.4 * 0.5 = 0.2. Swapping this check with the one
    // above would break the expected 0.4.
    EXPECT_EQ(c->ParentCategory(), manager->GetCategory("Parent"));
    EXPECT_FLOAT_EQ(c->VolumeTotal(), 0.2f);

    // This category was never added to a manager, so there is nowhere to look up the name
    // "Parent": the answer is null and a warning is logged.
    SoundsCategory orphan;
    orphan.parentCategoryName = "Parent";
    EXPECT_EQ(orphan.ParentCategory(), nullptr);
    EXPECT_TRUE(log->Contains(LogType::Warning, "_audioController == null"));
}

TEST_F(SoundLibraryTest, ParentsThatWouldLoopAreNotLinked) {
    // The names form a ring, A to B to C and back to A.
    AddCategory("A", 0.5f).parentCategoryName = "B";
    AddCategory("B", 0.5f).parentCategoryName = "C";
    AddCategory("C", 0.5f).parentCategoryName = "A";
    SoundsCategory* a = manager->GetCategory("A");
    SoundsCategory* b = manager->GetCategory("B");
    SoundsCategory* c = manager->GetCategory("C");
    // Each link is made when the parent is asked for. A takes B and B takes C without trouble; by
    // the time C asks for A, A already leads to C, so that link is refused.
    EXPECT_EQ(a->ParentCategory(), b);
    EXPECT_EQ(b->ParentCategory(), c);
    EXPECT_EQ(c->ParentCategory(), nullptr);  // would close the loop
    EXPECT_TRUE(log->Contains(LogType::Error, "\"C\" can't have \"A\" as parent"));
    // C ends up as the root, so the product stops after three factors: 0.5 * 0.5 * 0.5 = 0.125.
    EXPECT_FLOAT_EQ(a->VolumeTotal(), 0.125f);

    // A category as its own parent is the shortest loop. The refusal leaves the stored name "A"
    // unchanged.
    c->SetParentCategory(c);
    EXPECT_EQ(c->parentCategoryName, "A");
    EXPECT_TRUE(log->Contains(LogType::Error, "\"C\" can't have \"C\" as parent"));
}

TEST_F(SoundLibraryTest, CategoryVolumeCallsWarnOnUnknownNames) {
    AddCategory("InGame", 0.7f);
    EXPECT_FLOAT_EQ(SoundsManager::GetCategoryVolume("InGame"), 0.7f);
    SoundsManager::SetCategoryVolume("InGame", 0.2f);
    EXPECT_FLOAT_EQ(SoundsManager::GetCategoryVolume("InGame"), 0.2f);
    // An unknown category reads as volume 0, and setting one only leaves a warning.
    EXPECT_FLOAT_EQ(SoundsManager::GetCategoryVolume("Nope"), 0.0f);
    SoundsManager::SetCategoryVolume("Nope", 1.0f);
    EXPECT_TRUE(log->Contains(LogType::Warning, "No audio category with name Nope"));
}

TEST_F(SoundLibraryTest, VariantKindAndPitch) {
    SoundSubItem withClip;
    withClip.clip = engine::AudioClip::Silent(0.1);
    // The kind follows from whether a clip is set; a default variant without one is Unknown.
    EXPECT_EQ(withClip.SubItemType(), SoundClipType::Clip);
    EXPECT_EQ(SoundSubItem{}.SubItemType(), SoundClipType::Unknown);

    // Pitch doubles with every 12 semitones, 2^(semitones / 12): 12 gives 2, -12 gives 0.5 and 24
    // gives 4.
    struct Case {
        float semitones;
        float pitch;
    } cases[] = {{12, 2.0f}, {-12, 0.5f}, {0, 1.0f}, {24, 4.0f}};
    for (const Case& c : cases) {
        SoundSubItem s;
        s.PitchShift = c.semitones;
        EXPECT_NEAR(s.GetPitch(), c.pitch, 1e-5f) << c.semitones;
    }
    SoundSubItem random;
    // With no fixed shift, a spread of 12 semitones either way keeps the pitch between 2^-1 = 0.5
    // and 2^1 = 2. The small margin in the checks allows for float rounding.
    random.RandomPitch = 12;
    for (int i = 0; i < 20; ++i) {
        const float p = random.GetPitch();
        EXPECT_GE(p, 0.5f - 1e-5f);
        EXPECT_LE(p, 2.0f + 1e-5f);
    }
}

TEST_F(SoundPlaybackTest, MinimumTimeBetweenPlaysOnTheRealTimeClock) {
    auto& c = AddCategory("InGame");
    AddItem(c, "hit").MinTimeBetweenPlays = 0.05f;
    engine->SetFixedStep(0.02);
    engine->RunFrames(2);  // the clock has started and moved on
    // The clock must be past zero here, because a start recorded at time 0 does not guard the next
    // one, as the following test shows.
    ASSERT_GT(SoundsManager::SystemTime(), 0.0);
    EXPECT_NE(SoundsManager::Play("hit"), nullptr);
    engine->RunFrame();  // 0.02 s later
    EXPECT_EQ(SoundsManager::Play("hit"), nullptr);
    engine->RunFrames(2);  // 0.06 s after the first
    // The refused play does not restart the wait. Counted from that attempt only 0.04 s have
    // passed, less than the 0.05 s required, and this play would be refused too.
    EXPECT_NE(SoundsManager::Play("hit"), nullptr);
    // The game's time scale does not stop the clock.
    engine::Time::SetTimeScale(0);
    // Three frames are 0.06 s on the real-time clock, enough to pass the 0.05 s guard although
    // game time stands still.
    engine->RunFrames(3);
    EXPECT_NE(SoundsManager::Play("hit"), nullptr);
}

TEST_F(SoundPlaybackTest, AFirstPlayAtClockZeroHasNoGuard) {
    auto& c = AddCategory("InGame");
    // Ten seconds is far longer than the whole test, so a guard that is in force refuses every
    // later play.
    AddItem(c, "hit").MinTimeBetweenPlays = 10.0f;
    engine->RunFrame();
    // The first frame leaves the clock at exactly 0, which the guard cannot tell from never having
    // played.
    ASSERT_EQ(SoundsManager::SystemTime(), 0.0);
    EXPECT_NE(SoundsManager::Play("hit"), nullptr);
    EXPECT_NE(SoundsManager::Play("hit"), nullptr);
    engine->RunFrame();
    // Still unguarded: the last start was at 0; this one is not.
    EXPECT_NE(SoundsManager::Play("hit"), nullptr);
    engine->RunFrame();
    // The previous play was recorded at a time above 0, and only one frame of the ten seconds has
    // passed since.
    EXPECT_EQ(SoundsManager::Play("hit"), nullptr);
}

TEST_F(SoundPlaybackTest, InstanceLimitStopsTheEarliestOrSkips) {
    auto& c = AddCategory("InGame");
    for (bool skip : {false, true}) {
        SCOPED_TRACE(skip);
        // Each pass uses its own item, so instances left from the first pass do not count towards
        // the second limit. The 5 s clips also keep any instance from ending by itself.
        const std::string id = skip ? "skip" : "replace";
        auto& item = AddItem(c, id, 1, 5.0);
        item.MaxInstanceCount = 2;
        item.SkipWhenExeeded = skip;
        SoundObject* first = SoundsManager::Play(id);
        // A frame between the plays gives them different start times, so it is clear which one is
        // the earliest.
        engine->RunFrame();
        SoundObject* second = SoundsManager::Play(id);
        engine->RunFrame();
        SoundObject* third = SoundsManager::Play(id);
        // At the limit of 2, skipping refuses the newcomer and keeps the old instances, while
        // replacing stops the earliest one to make room.
        if (skip) {
            EXPECT_EQ(third, nullptr);
            EXPECT_FALSE(first->IsStopped());
        } else {
            ASSERT_NE(third, nullptr);
            EXPECT_TRUE(first->IsStopped());
            EXPECT_FALSE(second->IsStopped());
        }
        engine->RunFrames(2);
        // Two remain either way: the first and second when skipping, the second and third when
        // replacing.
        EXPECT_EQ(PlayingCount(id), 2);
    }
}

TEST_F(SoundPlaybackTest, PausedInstancesDoNotCountForTheLimit) {
    auto& c = AddCategory("InGame");
    auto& item = AddItem(c, "hit", 1, 5.0);
    item.MaxInstanceCount = 1;
    item.SkipWhenExeeded = true;
    SoundObject* first = SoundsManager::Play("hit");
    engine->RunFrame();
    first->Pause(true, "test", 0);
    // The pause is given a few frames to take effect before it is relied on.
    engine->RunFrames(3);
    ASSERT_TRUE(first->IsPaused());
    // With a limit of 1 and skipping switched on, a play can only succeed if the paused instance
    // is left out of the count.
    EXPECT_NE(SoundsManager::Play("hit"), nullptr);
}

// Checks the variant chosen on successive plays in each mode. Two rows are easy to misread: with
// weights 1 and 0 the not-same-twice mode has a single usable variant and repeats it, and the
// disabled mode still plays an item with one variant but nothing from an item with two.
TEST_F(SoundPlaybackTest, PickModes) {
    struct Case {
        const char* name;
        SoundPickSubItemMode mode;
        int variants;
        std::vector<float> weights;
        std::vector<int> expected;  // -1: nothing plays
    } cases[] = {
        {"alternate", SoundPickSubItemMode::RandomNotSameTwice, 2, {1, 1}, {-2, 1, 0, 1, 0, 1}},
        {"first only", SoundPickSubItemMode::RandomNotSameTwice, 2, {1, 0}, {0, 0, 0, 0}},
        {"sequence", SoundPickSubItemMode::Sequence, 3, {1, 1, 1}, {0, 1, 2, 0, 1}},
        {"disabled one", SoundPickSubItemMode::Disabled, 1, {1}, {0, 0}},
        {"disabled two", SoundPickSubItemMode::Disabled, 2, {1, 1}, {-1, -1}},
        {"random weights", SoundPickSubItemMode::Random, 2, {0, 1}, {1, 1, 1}},
    };
    auto& c = AddCategory("InGame");
    for (const Case& k : cases) {
        auto& item = AddItem(c, k.name, k.variants);
        item.SubItemPickMode = k.mode;
        for (std::size_t i = 0; i < k.weights.size(); ++i) item.subItems[i].Probability = k.weights[i];
    }
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // No variant has index -1, so the first pick always differs from it.
        int previous = -1;
        for (std::size_t i = 0; i < k.expected.size(); ++i) {
            const int got = VariantIndex(SoundsManager::Play(k.name));
            // The marker -2 accepts any variant that actually plays.
            if (k.expected[i] == -2) {
                EXPECT_GE(got, 0);  // any first pick, then strict alternation
            } else if (k.mode == SoundPickSubItemMode::RandomNotSameTwice && k.weights[1] > 0) {
                // The first pick is random, so the order may be 0, 1, 0 or 1, 0, 1. Comparing with
                // the previous pick covers both, since with two variants never repeating means
                // alternating.
                EXPECT_NE(got, previous);
            } else {
                EXPECT_EQ(got, k.expected[i]) << "play " << i;
            }
            previous = got;
        }
    }
}

TEST_F(SoundPlaybackTest, SimultaneouslyStartsEveryVariantAtOnceOrSpacedOnGameTime) {
    auto& c = AddCategory("InGame");
    auto& together = AddItem(c, "together", 3, 5.0);
    together.SubItemPickMode = SoundPickSubItemMode::Simultaneously;
    auto& spaced = AddItem(c, "spaced", 3, 5.0);
    spaced.SubItemPickMode = SoundPickSubItemMode::Simultaneously;
    spaced.delayBetweenSubItemsInSequence = 0.5f;

    // The object handed back belongs to the first variant, even when others start with it or
    // later.
    EXPECT_EQ(VariantIndex(SoundsManager::Play("together")), 0);
    EXPECT_EQ(VariantIndex(SoundsManager::Play("spaced")), 0);
    // After one frame all three variants of "together" are running, but only the first of
    // "spaced".
    engine->RunFrame();
    EXPECT_EQ(PlayingCount("together"), 3);
    EXPECT_EQ(PlayingCount("spaced"), 1);
    engine->RunFrames(30);  // 0.5 s
    // One extra frame steps past the exact 0.5 s mark, so rounding in the summed frame times
    // cannot hide the second start.
    engine->RunFrame();
    EXPECT_EQ(PlayingCount("spaced"), 2);
    // Again half a second plus one frame. The 5 s clips are still running, so the count can reach
    // 3.
    engine->RunFrames(31);
    EXPECT_EQ(PlayingCount("spaced"), 3);
}

TEST_F(SoundPlaybackTest, SimultaneouslySkipsVariantsOnceTheParentIsGone) {
    auto& c = AddCategory("InGame");
    auto& item = AddItem(c, "spaced", 3, 5.0);
    item.SubItemPickMode = SoundPickSubItemMode::Simultaneously;
    item.delayBetweenSubItemsInSequence = 0.1f;
    engine::GameObject* owner = engine::GameObject::Create("Owner");
    ASSERT_NE(SoundsManager::Play("spaced", owner->transform()), nullptr);
    engine::Object::Destroy(owner);
    // Twenty frames are about 0.33 s, beyond the 0.1 s and 0.2 s at which the second and third
    // variants were due.
    engine->RunFrames(20);
    EXPECT_EQ(PlayingCount("spaced"), 0);  // the first went with its parent
}

TEST_F(SoundPlaybackTest, StartingVolumeAndZeroVolumeRefusal) {
    auto& c = AddCategory("InGame", 0.5f);
    auto& item = AddItem(c, "hit", 1, 5.0);
    item.Volume = 0.8f;
    item.subItems[0].RandomVolume = 0.5f;
    // Several plays are tried because the volume is random. It may vary by 0.5 around 1 but is
    // capped at 1, which leaves the range 0.5 to 1.
    for (int i = 0; i < 10; ++i) {
        SoundObject* so = SoundsManager::Play("hit");
        ASSERT_NE(so, nullptr);
        EXPECT_GE(so->Volume(), 0.5f);
        EXPECT_LE(so->Volume(), 1.0f);
        // The master volume is the item's times the category's, 0.8 * 0.5 = 0.4; the random part
        // does not enter into it.
        EXPECT_FLOAT_EQ(so->MasterVolume(), 0.4f);
    }
    // A silent category brings the total to 0, and such a play is refused unless
    // PlayWithZeroVolume is set.
    c.SetVolume(0.0f);
    EXPECT_EQ(SoundsManager::Play("hit"), nullptr);
    manager->PlayWithZeroVolume = true;
    EXPECT_NE(SoundsManager::Play("hit"), nullptr);
}

TEST_F(SoundPlaybackTest, FailuresAreLoggedAndAnswerNone) {
    auto& c = AddCategory("InGame");
    auto& noClip = AddItem(c, "noclip");
    // The item exists but its variant has nothing to play, which is an error in the log; an
    // unknown name is only a warning.
    noClip.subItems[0].clip = nullptr;
    EXPECT_EQ(SoundsManager::Play("missing"), nullptr);
    EXPECT_TRUE(log->Contains(LogType::Warning, "Audio item with name 'missing' does not exist"));
    EXPECT_FALSE(SoundsManager::Stop("missing", 0));
    EXPECT_EQ(SoundsManager::Play("noclip"), nullptr);
    EXPECT_TRUE(log->Contains(LogType::Error, "missing prefab for sound : InGame/noclip   with type : Unknown"));
    EXPECT_TRUE(log->Contains(LogType::Error, ""));
    // With audio disabled, even a valid item with a clip answers null.
    manager->SetDisableAudio(true);
    AddItem(c, "ok");
    EXPECT_EQ(SoundsManager::Play("ok"), nullptr);
}

TEST_F(SoundPlaybackTest, StopPauseAndQueriesById) {
    auto& music = AddCategory("Music");
    auto& ui = AddCategory("UI");
    // Makes UI a child of Music, so that pausing Music below also reaches "click".
    ui.parentCategoryName = "Music";
    AddItem(music, "theme", 1, 10.0);
    AddItem(ui, "click", 1, 10.0);
    engine::GameObject* owner = engine::GameObject::Create("Owner");
    SoundsManager::Play("theme");
    SoundObject* owned = SoundsManager::Play("click", owner->transform());
    SoundObject* free = SoundsManager::Play("click");
    engine->RunFrame();
    EXPECT_TRUE(SoundsManager::IsPlaying("click"));
    // Naming a parent limits the stop to instances under that transform, so the free "click" goes
    // on.
    EXPECT_TRUE(SoundsManager::Stop("click", owner->transform(), 0));
    EXPECT_TRUE(owned->IsStopped());
    EXPECT_FALSE(free->IsStopped());

    SoundsManager::PauseCategory("Music", "menu");  // the child category too
    engine->RunFrames(3);
    EXPECT_FALSE(SoundsManager::IsPlaying("theme"));
    EXPECT_FALSE(SoundsManager::IsPlaying("click"));
    // Paused instances are included here: "theme" and the free "click" make 2, as the owned one
    // was stopped before.
    EXPECT_EQ(SoundsManager::GetPlayingAudioObjects("", true).size(), 2u);
    // Resumes under the same "menu" tag that the pause was made with.
    manager->PauseAllSounds(false, "menu");
    engine->RunFrames(3);
    EXPECT_TRUE(SoundsManager::IsPlaying("theme"));
    SoundsManager::StopAllSounds(0);
    engine->RunFrame();
    EXPECT_TRUE(SoundsManager::GetPlayingAudioObjects("", true).empty());
}

TEST_F(SoundPlaybackTest, PlaysStartOneUnitAheadOfTheListener) {
    auto& c = AddCategory("InGame");
    AddItem(c, "hit");
    SoundObject* so = SoundsManager::Play("hit");
    ASSERT_NE(so, nullptr);
    // Without a parent or position the sound goes one unit along the forward axis, here (0, 0, 1),
    // and is placed under the manager.
    EXPECT_EQ(so->transform()->position(), (engine::Vector3{0, 0, 1}));
    EXPECT_EQ(so->transform()->parent(), manager->transform());
    EXPECT_EQ(so->gameObject()->name(), "SoundObject:");
}

}  // namespace
