// The window's game queues its sprite sheets for decoding at the start: on
// the real assets, each collection's sheet is then one the decoding thread
// holds, and its texture takes those pixels (the same as its own decode).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "SourcePaths.h"
#include "app/GameScene.h"
#include "platform/core/Application.h"
#include "platform/core/StaticState.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/graphics/PictureDecodeAhead.h"
#include "platform/graphics/Texture2D.h"
#include "platform/sprites/SpriteCollectionData.h"
#include "tests/app/InProcessGame.h"

namespace {

// Polls up to 10000 times with a one millisecond sleep, so a sheet that was never queued gives
// false after ten seconds or a little more, and the test fails instead of hanging.
bool WaitFinished(const std::string& path) {
    for (int i = 0; i < 10000; ++i) {
        if (engine::PictureDecodeAhead::Finished(path)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

TEST(SheetsDecodedAheadTest, EveryCollectionsSheetIsQueuedAndItsTextureTakesThePixels) {
    apptest::StartCleanGame(1);
    const std::string data = std::string(GAME_SOURCE_DIR) + "/assets";
    engine::Application::SetDataPath(data);
    GameScene::DecodeSheetsAhead();
    int collections = 0;
    for (const auto& entry : std::filesystem::directory_iterator(data + "/sprites")) {
        if (entry.path().extension() != ".json") continue;
        auto collection = engine::SpriteCollectionData::Load(entry.path().stem().string());
        // A collection that does not load or names no texture has no sheet to wait for; it is
        // skipped and not counted.
        if (!collection || collection->textureName().empty()) continue;
        ++collections;
        const std::string sheet = data + "/sprites/" + collection->textureName();
        ASSERT_TRUE(WaitFinished(sheet)) << sheet << " was not queued under the name its collection loads";
        collection->InitPlatformData();
        ASSERT_NE(collection->texture(), nullptr) << sheet;
        const std::vector<engine::Color32> pixels = collection->texture()->GetPixels32();
        // The entry being gone is the sign that InitPlatformData took the queued pixels. This has
        // to be checked before LoadFile below opens the same path, or that load could be what
        // emptied the entry.
        EXPECT_FALSE(engine::PictureDecodeAhead::Finished(sheet)) << sheet << ": its texture did not take it";
        auto own = engine::Texture2D::LoadFile(sheet, "own");
        ASSERT_NE(own, nullptr);
        EXPECT_TRUE(own->GetPixels32() == pixels) << sheet;
    }
    // Keeps the test from passing on an empty or mostly skipped folder: at least eleven
    // collections must have gone through the checks above.
    EXPECT_GT(collections, 10);
    engine::StaticState::ResetAll();
}

}  // namespace
