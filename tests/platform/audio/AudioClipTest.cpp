/*
 * Builds small MPEG and WAVE byte streams in memory and checks what AudioClip makes of them.
 * Frames, Wav, WithId3 and CutShort make the input, a table of cases sends it through
 * AudioClip::FromBytes, and the expected counts are worked out by hand from the headers. A second
 * group of tests looks at the samples themselves, decoded from bytes or written with SetData. The
 * clips are built in memory, so no audio file is needed.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/audio/AudioClip.h"

using namespace engine;

namespace {

using Bytes = std::vector<std::uint8_t>;

// `count` frames of MPEG audio with the given header and length.
Bytes Frames(std::uint8_t b1, std::uint8_t b2, int length, int count) {
    Bytes out;
    for (int i = 0; i < count; ++i) {
        // The body after the four header bytes stays zero, which a decoder turns into silence.
        // `length` must be at least 4 and must match the size the header implies, since the next
        // header is looked for there: 144 * 128000 / 44100 gives 417.
        Bytes frame(static_cast<std::size_t>(length), 0);
        frame[0] = 0xFF;
        frame[1] = b1;
        frame[2] = b2;
        frame[3] = 0xC0;  // mono
        out.insert(out.end(), frame.begin(), frame.end());
    }
    return out;
}

// Writes the plain 44-byte WAVE header followed by `dataBytes` zero bytes. Numbers go in byte by
// byte, lowest first, as RIFF requires, whatever the byte order of the host.
Bytes Wav(int channels, int rate, int bits, std::uint32_t dataBytes) {
    Bytes out(44 + dataBytes, 0);
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out[at + i] = std::uint8_t(v >> (8 * i));
    };
    auto put16 = [&](std::size_t at, std::uint16_t v) {
        out[at] = std::uint8_t(v);
        out[at + 1] = std::uint8_t(v >> 8);
    };
    std::memcpy(out.data(), "RIFF", 4);
    // The RIFF size leaves out the first 8 bytes of the file: 44 + dataBytes - 8 is 36 +
    // dataBytes.
    put32(4, 36 + dataBytes);
    std::memcpy(out.data() + 8, "WAVEfmt ", 8);
    put32(16, 16);
    // Format 1 is uncompressed PCM.
    put16(20, 1);
    put16(22, std::uint16_t(channels));
    put32(24, std::uint32_t(rate));
    // Bytes per second and, below, bytes per sample frame. Stereo 16-bit at 48000 Hz gives 192000
    // and 4.
    put32(28, std::uint32_t(rate * channels * bits / 8));
    put16(32, std::uint16_t(channels * bits / 8));
    put16(34, std::uint16_t(bits));
    std::memcpy(out.data() + 36, "data", 4);
    put32(40, dataBytes);
    return out;
}

// One input with the result expected of it. `samples` counts per channel, so 192000 bytes of
// 16-bit stereo are 48000 samples; `frequency` is not looked at when the input is to be refused.
struct ClipCase {
    const char* name;
    Bytes bytes;
    AudioType type;
    std::int64_t samples;  // -1: not audio
    int frequency;
};

class AudioClipBytesTest : public ::testing::TestWithParam<ClipCase> {};

TEST_P(AudioClipBytesTest, LengthComesFromTheStreamHeaders) {
    const ClipCase& c = GetParam();
    auto clip = AudioClip::FromBytes("music", c.bytes, c.type, true);
    // Refused input yields a null clip, and the test has to return here because the checks below
    // dereference it.
    if (c.samples < 0) {
        EXPECT_EQ(clip, nullptr);
        return;
    }
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->samples(), c.samples);
    EXPECT_EQ(clip->frequency(), c.frequency);
    EXPECT_DOUBLE_EQ(clip->lengthAsDouble(), double(c.samples) / c.frequency);
    EXPECT_EQ(clip->name(), "music");
    EXPECT_TRUE(clip->isStreamed());
    EXPECT_EQ(clip->loadState(), AudioDataLoadState::Loaded);
}

Bytes WithId3(Bytes frames) {
    // The last four bytes of the tag header hold its size, 7 bits to a byte, without the 10-byte
    // header itself. A size of 20 makes the tag 30 bytes long, and the first frame must be found
    // behind it.
    Bytes tag = {'I', 'D', '3', 3, 0, 0, 0, 0, 0, 20};
    tag.resize(30, 0);
    tag.insert(tag.end(), frames.begin(), frames.end());
    return tag;
}

// `by` must not exceed the size of `b`, or the unsigned subtraction wraps round. Five 417-byte
// frames less 100 bytes are 1985 bytes: four whole frames and 317 bytes of a fifth, so 4 * 1152 =
// 4608 samples count.
Bytes CutShort(Bytes b, std::size_t by) {
    b.resize(b.size() - by);
    return b;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AudioClipBytesTest,
    ::testing::Values(
        // MPEG-1 layer III, 128 kbit/s, 44100 Hz: 417-byte frames of 1152 samples.
        ClipCase{"Mpeg1Layer3", Frames(0xFB, 0x90, 417, 100), AudioType::MPEG, 115200, 44100},
        // MPEG-2 layer III, 64 kbit/s, 22050 Hz: 208-byte frames of 576 samples.
        ClipCase{"Mpeg2Layer3", Frames(0xF3, 0x80, 208, 10), AudioType::MPEG, 5760, 22050},
        ClipCase{"Id3TagInFront", WithId3(Frames(0xFB, 0x90, 417, 4)), AudioType::MPEG, 4608, 44100},
        ClipCase{"CutOffLastFrameIsLeftOut", CutShort(Frames(0xFB, 0x90, 417, 5), 100), AudioType::MPEG, 4608, 44100},
        ClipCase{"Wav16BitStereo", Wav(2, 48000, 16, 48000 * 4), AudioType::WAV, 48000, 48000},
        ClipCase{"UnknownTypeFindsWav", Wav(1, 8000, 8, 4000), AudioType::Unknown, 4000, 8000},
        ClipCase{"WavIsNotMpeg", Wav(1, 8000, 8, 4000), AudioType::MPEG, -1, 0},
        ClipCase{"TextIsNotAudio", Bytes{'h', 'e', 'l', 'l', 'o'}, AudioType::Unknown, -1, 0},
        ClipCase{"EmptyIsNotAudio", Bytes{}, AudioType::MPEG, -1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AudioClipTest, UnloadAndLoadMoveTheLoadStateOnly) {
    // 22050 samples at 44100 Hz last half a second; unloading must not change that length.
    auto clip = AudioClip::Create("beep", 22050, 1, 44100);
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);
    EXPECT_TRUE(clip->UnloadAudioData());
    EXPECT_EQ(clip->loadState(), AudioDataLoadState::Unloaded);
    EXPECT_TRUE(clip->LoadAudioData());
    EXPECT_EQ(clip->loadState(), AudioDataLoadState::Loaded);
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);
}

}  // namespace

namespace {

// Samples a test can check: a WAVE of 16-bit values.
Bytes Wav16(const std::vector<std::int16_t>& values, int channels) {
    Bytes out = Wav(channels, 8000, 16, static_cast<std::uint32_t>(values.size() * 2));
    for (std::size_t i = 0; i < values.size(); ++i) {
        out[44 + 2 * i] = std::uint8_t(values[i]);
        out[45 + 2 * i] = std::uint8_t(std::uint16_t(values[i]) >> 8);
    }
    return out;
}

TEST(AudioClipSamplesTest, EncodedClipsDecodeToTheirLengthInSamples) {
    auto wav = AudioClip::FromBytes("w", Wav16({16384, -32768, 0, 8192}, 2), AudioType::WAV);
    ASSERT_NE(wav, nullptr);
    // Samples are divided by 32768, so 16384 becomes 0.5 and -32768 exactly -1.
    EXPECT_EQ(wav->sampleData(), (std::vector<float>{0.5f, -1.0f, 0.0f, 0.25f}));
    std::vector<float> frame(2);
    // The offset counts sample frames, not single values: 1 skips both channels of the first
    // frame.
    EXPECT_TRUE(wav->GetData(frame, 1));
    EXPECT_EQ(frame, (std::vector<float>{0.0f, 0.25f}));

    // Frames without audio data decode to silence of the headers' length.
    auto mp3 = AudioClip::FromBytes("m", Frames(0xFB, 0x90, 417, 20), AudioType::MPEG);
    ASSERT_NE(mp3, nullptr);
    // Twenty mono frames of 1152 samples make 23040 values. The decoder must agree with the length
    // taken from the headers.
    ASSERT_EQ(mp3->sampleData().size(), static_cast<std::size_t>(mp3->samples() * mp3->channels()));
    for (float v : mp3->sampleData()) ASSERT_EQ(v, 0.0f);
}

TEST(AudioClipSamplesTest, SetDataWritesWithinTheClipAndRejectsNegativeOffsets) {
    auto clip = AudioClip::Create("c", 3, 1, 8000);
    // A clip made by length holds no samples until SetData first writes some; the part not written
    // then reads as zero.
    EXPECT_EQ(clip->sampleData(), std::vector<float>{});
    // Writing from frame 1 of 3 leaves room for two values, so -0.25 is dropped, yet the call
    // still reports success.
    EXPECT_TRUE(clip->SetData(std::vector<float>{0.5f, 2.0f, -0.25f}, 1));
    EXPECT_EQ(clip->sampleData(), (std::vector<float>{0.0f, 0.5f, 1.0f}));  // clamped, cut at the end
    EXPECT_FALSE(clip->SetData(std::vector<float>{0.1f}, -1));
    std::vector<float> out(2);
    EXPECT_FALSE(clip->GetData(out, -1));
}

}  // namespace
