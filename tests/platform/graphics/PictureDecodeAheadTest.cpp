/*
 * Exercises decoding picture files in the background before a texture asks for them. Queue hands
 * over paths, Finished tells when one is ready, and Take gives the pixels away once, if the
 * expected size matches; Texture2D::LoadFile takes them the same way. As decoding runs beside the
 * test, results are awaited by polling before they are checked. Stop drops both waiting and
 * decoded files and lets the same paths be queued again.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/core/Debug.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/graphics/PictureDecodeAhead.h"
#include "platform/graphics/Texture2D.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class PictureDecodeAheadTest : public testsupport::EngineTest {
protected:
    // Polls up to 5000 times with a millisecond's sleep between, so a file that never finishes
    // fails the test after some seconds and does not hang it.
    static bool WaitFinished(const std::string& path) {
        for (int i = 0; i < 5000; ++i) {
            if (PictureDecodeAhead::Finished(path)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    // A 3 x 2 picture: red top-left, blue bottom-right.
    std::string WritePicture(const std::string& name) {
        Image picture(3, 2);
        picture.SetPixel(0, 0, {255, 0, 0, 255});
        picture.SetPixel(2, 1, {0, 0, 255, 255});
        const std::string path = dataDir() + "/" + name;
        EXPECT_TRUE(ImageCodec::SavePng(picture, path));
        return path;
    }
    std::string WriteBroken(const std::string& name) {
        std::vector<std::uint8_t> bytes = ImageCodec::EncodePng(Image(3, 2));
        // A PNG signature takes 8 bytes and the header chunk 25, so 40 bytes keep the size
        // readable and end 7 bytes into the next chunk.
        bytes.resize(40);  // the header reads, the body does not
        const std::string path = dataDir() + "/" + name;
        EXPECT_TRUE(ImageCodec::SaveBytes(bytes, path));
        return path;
    }
};

TEST_F(PictureDecodeAheadTest, AQueuedFileIsTakenOnceInATexturesRowOrder) {
    const std::string path = WritePicture("a.png");
    // Naming the path twice must still yield one result, as the second Take below shows.
    PictureDecodeAhead::Queue({path, path});
    ASSERT_TRUE(WaitFinished(path));
    std::optional<std::vector<Color32>> taken = PictureDecodeAhead::Take(path, 3, 2);
    ASSERT_TRUE(taken);
    ASSERT_EQ(taken->size(), 6u);
    // The index is row * width + column. The file's top row comes first but a texture's bottom row
    // does, so blue at column 2 of the lower row lands at index 2 and red from the top left at
    // index 3.
    EXPECT_EQ((*taken)[0 * 3 + 2], Color32(0, 0, 255, 255)) << "the bottom row first";
    EXPECT_EQ((*taken)[1 * 3 + 0], Color32(255, 0, 0, 255));
    EXPECT_FALSE(PictureDecodeAhead::Take(path, 3, 2)) << "taken once";
    PictureDecodeAhead::Queue({path});
    // Having been taken, the path is still remembered, so queuing it again does not decode it a
    // second time.
    EXPECT_FALSE(PictureDecodeAhead::Take(path, 3, 2)) << "a file is queued once";
    EXPECT_FALSE(PictureDecodeAhead::Take(dataDir() + "/never.png", 3, 2));

    // Another size than the texture expects: the caller decodes it itself.
    const std::string resized = WritePicture("resized.png");
    PictureDecodeAhead::Queue({resized});
    ASSERT_TRUE(WaitFinished(resized));
    // The file decodes as 3 x 2, so asking for 4 x 2 gets nothing and no wrongly shaped pixels.
    EXPECT_FALSE(PictureDecodeAhead::Take(resized, 4, 2));
}

TEST_F(PictureDecodeAheadTest, TexturesReadTheSamePixelsAndReportTheSameErrorsWhetherQueuedOrNot) {
    const std::string good = WritePicture("good.png");
    const std::string broken = WriteBroken("broken.png");
    const std::string other = WritePicture("other.png");
    auto plain = Texture2D::LoadFile(other, "plain");
    ASSERT_NE(plain, nullptr);
    // This file holds the same picture but is never queued, so its pixels are the reference for
    // the decoded-ahead ones.
    const std::vector<Color32> expected = plain->GetPixels32();

    PictureDecodeAhead::Queue({good, broken});
    ASSERT_TRUE(WaitFinished(good));
    // A file that fails to decode must count as finished too, or whoever waits for it would never
    // go on.
    ASSERT_TRUE(WaitFinished(broken));
    auto ahead = Texture2D::LoadFile(good, "ahead");
    ASSERT_NE(ahead, nullptr);
    EXPECT_EQ(ahead->GetPixels32(), expected);
    EXPECT_FALSE(PictureDecodeAhead::Finished(good)) << "the texture took it";
    auto bad = Texture2D::LoadFile(broken, "bad");
    ASSERT_NE(bad, nullptr);
    // The load still returns a texture, filled with the default colour, and the error names it
    // just as without queuing.
    EXPECT_EQ(bad->GetPixel32(1, 1), Color32());
    EXPECT_TRUE(log->Contains(LogType::Error, "Texture 'bad' could not be read"));
    log->Clear();
}

TEST_F(PictureDecodeAheadTest, StoppingDropsWhatWaitsAndWhatWasDecoded) {
    std::vector<std::string> paths;
    for (int i = 0; i < 20; ++i) paths.push_back(WritePicture("p" + std::to_string(i) + ".png"));
    PictureDecodeAhead::Queue(paths);
    // Called right after queuing, so files may be waiting, in work or done; none of them may be
    // offered afterwards.
    PictureDecodeAhead::Stop();
    for (const std::string& path : paths) {
        EXPECT_FALSE(PictureDecodeAhead::Finished(path));
        EXPECT_FALSE(PictureDecodeAhead::Take(path, 3, 2));
    }
    PictureDecodeAhead::Queue(paths);  // queued anew after a stop
    PictureDecodeAhead::Stop();
}

}  // namespace
