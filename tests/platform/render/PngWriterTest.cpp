/*
 * Saves generated pictures through PngWriter and reads them back with RenderCapture, comparing
 * size and pixels exactly. Further tests check that an unusable picture or folder yields an error
 * and no file, and that a second save replaces the first. A save goes through a file with ".part"
 * added to its name, so the tests also look for leftovers under that name.
 */
#include <filesystem>

#include "platform/render/PngWriter.h"
#include "support/EngineTest.h"
#include "support/RenderCapture.h"

using namespace engine;
using testsupport::RenderCapture;

namespace {

class PngWriterTest : public testsupport::EngineTest {};

// Channels follow different formulas, so swapped channels, rows or columns would show. The casts
// wrap at 256: x 7 gives 259, stored as 3.
Image Pattern(int w, int h) {
    Image image(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            image.SetPixel(x, y,
                           {static_cast<std::uint8_t>(x * 37), static_cast<std::uint8_t>(y * 91),
                            static_cast<std::uint8_t>((x ^ y) * 13), static_cast<std::uint8_t>(255 - x)});
        }
    }
    return image;
}

TEST_F(PngWriterTest, PicturesReadBackExactly) {
    struct Case {
        int width;
        int height;
    };
    // The sizes cover a single pixel, an odd width, a tall picture and a row of more than 256
    // pixels.
    for (Case c : {Case{1, 1}, Case{7, 3}, Case{3, 64}, Case{300, 2}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        Image image = Pattern(c.width, c.height);
        const std::string path = dataDir() + "/pattern.png";
        std::string error;
        ASSERT_TRUE(PngWriter::Save(image, path, &error)) << error;
        auto back = RenderCapture::ReadPng(path, &error);
        ASSERT_TRUE(back) << error;
        EXPECT_EQ(back->width, c.width);
        EXPECT_EQ(back->height, c.height);
        EXPECT_EQ(back->pixels, image.pixels);
    }
}

TEST_F(PngWriterTest, NothingIsWrittenForBadPicturesOrPlaces) {
    Image broken(4, 4);
    // Too few entries for 4 x 4, so the size and the data disagree.
    broken.pixels.resize(10);
    EXPECT_TRUE(PngWriter::Encode(Image()).empty());
    EXPECT_TRUE(PngWriter::Encode(broken).empty());

    std::string error;
    const std::string path = dataDir() + "/empty.png";
    EXPECT_FALSE(PngWriter::Save(Image(), path, &error));
    EXPECT_EQ(error, "the picture is empty");
    EXPECT_FALSE(std::filesystem::exists(path));

    const std::string nowhere = dataDir() + "/missing/frame.png";
    // The folder "missing" is never created, so opening the temporary file fails.
    EXPECT_FALSE(PngWriter::Save(Pattern(2, 2), nowhere, &error));
    EXPECT_NE(error.find("could not write " + nowhere + ".part"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(nowhere + ".part"));
}

TEST_F(PngWriterTest, SavingReplacesAnOlderPicture) {
    const std::string path = dataDir() + "/frame.png";
    // The two sizes differ, so the size read back tells which picture remained.
    ASSERT_TRUE(PngWriter::Save(Pattern(5, 5), path));
    ASSERT_TRUE(PngWriter::Save(Pattern(2, 9), path));
    auto back = RenderCapture::ReadPng(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 2);
    EXPECT_EQ(back->height, 9);
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));
}

}  // namespace
