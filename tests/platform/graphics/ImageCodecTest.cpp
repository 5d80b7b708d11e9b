/*
 * Exercises writing pictures as PNG and reading them back, from files and from memory. Pattern
 * makes pictures whose pixels depend on their position, and the results are compared pixel by
 * pixel, once through RenderCapture's reader and once through the codec's own. Failures are
 * reported by a false or empty result together with a message in the caller's error string, and
 * they must leave no file behind.
 */
#include <filesystem>
#include <fstream>

#include "platform/graphics/ImageCodec.h"
#include "support/EngineTest.h"
#include "support/RenderCapture.h"

using namespace engine;
using testsupport::RenderCapture;

namespace {

class ImageCodecTest : public testsupport::EngineTest {};

// Each channel follows its own formula, so swapped axes, rows or channels change the result. The
// casts keep the low eight bits: at x = 7 the red value 259 becomes 3.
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

TEST_F(ImageCodecTest, PicturesReadBackExactly) {
    struct Case {
        int width;
        int height;
    };
    // Covers a single pixel, an odd width, a tall picture and one wider than 256, where the
    // channel values wrap.
    for (Case c : {Case{1, 1}, Case{7, 3}, Case{3, 64}, Case{300, 2}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        Image image = Pattern(c.width, c.height);
        const std::string path = dataDir() + "/pattern.png";
        std::string error;
        ASSERT_TRUE(ImageCodec::SavePng(image, path, &error)) << error;
        auto back = RenderCapture::ReadPng(path, &error);
        ASSERT_TRUE(back) << error;
        EXPECT_EQ(back->width, c.width);
        EXPECT_EQ(back->height, c.height);
        EXPECT_EQ(back->pixels, image.pixels);
        // The bytes in memory decode to the same picture.
        auto decoded = ImageCodec::Decode(ImageCodec::EncodePng(image), &error);
        ASSERT_TRUE(decoded) << error;
        EXPECT_EQ(decoded->pixels, image.pixels);
    }
}

TEST_F(ImageCodecTest, NothingIsWrittenForBadPicturesOrPlaces) {
    Image broken(4, 4);
    // Ten entries cannot fill a 4 x 4 picture, so the encoder has to compare the size with the
    // data before reading it.
    broken.pixels.resize(10);
    EXPECT_TRUE(ImageCodec::EncodePng(Image()).empty());
    EXPECT_TRUE(ImageCodec::EncodePng(broken).empty());

    std::string error;
    const std::string path = dataDir() + "/empty.png";
    EXPECT_FALSE(ImageCodec::SavePng(Image(), path, &error));
    EXPECT_EQ(error, "the picture is empty");
    EXPECT_FALSE(std::filesystem::exists(path));

    const std::string nowhere = dataDir() + "/missing/frame.png";
    EXPECT_FALSE(ImageCodec::SavePng(Pattern(2, 2), nowhere, &error));
    // The folder is not created on demand. The message names the ".part" file because that is what
    // gets written first, beside the target.
    EXPECT_NE(error.find("could not write " + nowhere + ".part"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(nowhere + ".part"));
}

TEST_F(ImageCodecTest, SavingReplacesAnOlderPicture) {
    const std::string path = dataDir() + "/frame.png";
    ASSERT_TRUE(ImageCodec::SavePng(Pattern(5, 5), path));
    // The new picture is smaller in one direction and larger in the other, so remains of the first
    // would show in the size.
    ASSERT_TRUE(ImageCodec::SavePng(Pattern(2, 9), path));
    auto back = RenderCapture::ReadPng(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 2);
    EXPECT_EQ(back->height, 9);
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));
}

TEST_F(ImageCodecTest, BytesThatAreNoPictureAreRefused) {
    const std::vector<std::uint8_t> none;
    const std::vector<std::uint8_t> text = {'h', 'e', 'l', 'l', 'o'};
    // Half of a real PNG: it begins correctly, so the fault only appears once the data runs out.
    std::vector<std::uint8_t> cut = ImageCodec::EncodePng(Pattern(8, 8));
    cut.resize(cut.size() / 2);
    // The list needs a single element type. The cast adds const to the pointer to cut, to match
    // the other two.
    for (const std::vector<std::uint8_t>* bytes : {&none, &text, static_cast<const std::vector<std::uint8_t>*>(&cut)}) {
        std::string error;
        EXPECT_FALSE(ImageCodec::Decode(*bytes, &error));
        EXPECT_FALSE(error.empty());
    }
    std::string error;
    EXPECT_FALSE(ImageCodec::Load(dataDir() + "/absent.png", &error));
    EXPECT_NE(error.find("absent.png"), std::string::npos) << error;
}

}  // namespace
