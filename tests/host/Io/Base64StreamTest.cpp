/*
 * Exercises base64 encoding and decoding over in-memory streams, at the level of the writer, the
 * reader and the stream that offers either one by mode. Encoding gathers bytes into groups of
 * three, so most cases turn on what happens when a flush, a chunk or the end of input falls inside
 * a group. The writer can flush an unfinished group and later overwrite it, which needs a seekable
 * output; Dispose or Close writes the last group. Decoding is strict: stray characters, misplaced
 * padding and cut-off groups each raise an error.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/Io/Base64/Base64Convert.h"
#include "host/Io/Base64/Base64Reader.h"
#include "host/Io/Base64/Base64Stream.h"
#include "host/Io/Base64/Base64Writer.h"
#include "platform/core/Exceptions.h"
#include "platform/serialization/Stream.h"

using namespace Modules::Trellis::Io::Base64;

namespace {

std::string Decode(const std::string& text) { return FromBase64String(text); }

TEST(Base64StreamTest, WriterFlushesPendingBytesWithProvisionalPaddingThenOverwritesIt) {
    engine::MemoryStream out;
    Base64Writer writer(out, false);
    writer.Write(77);
    writer.Flush();
    // The byte 77 is 01001101. Its first six bits give 19, "T"; the last two, filled up with
    // zeros, give 16, "Q"; and two "=" complete the group. With 97 added the same group reads
    // "TWE=", and with 110 it becomes "TWFu".
    EXPECT_EQ(out.ToString(), "TQ==");
    EXPECT_EQ(out.Position(), 0);  // stepped back before the provisional text
    writer.Write(97);
    writer.Flush();
    EXPECT_EQ(out.ToString(), "TWE=");
    writer.Write(110);  // the third byte completes the group at once
    EXPECT_EQ(out.ToString(), "TWFu");
    // A full group is final, so the position now stands behind it and later output is appended.
    EXPECT_EQ(out.Position(), 4);

    engine::MemoryStream two;
    {
        Base64Writer w(two, false);
        const std::uint8_t bytes[] = {77, 97};
        w.Write(bytes, 0, 2);
        // No Flush comes first: Dispose alone has to write the two pending bytes with their
        // padding.
        w.Dispose();
    }
    EXPECT_EQ(two.ToString(), "TWE=");
}

TEST(Base64StreamTest, FlushPointsNeverChangeTheEncodedText) {
    // The explicit length 3 keeps the zero byte from ending the string early. The total is 43 + 3
    // = 46 bytes, which leaves one byte over after 15 groups, so the expected text ends in "==".
    const std::string data =
        std::string("The quick brown fox jumps over the lazy dog") + std::string("\x00\xff\x10", 3);
    const std::string expected = ToBase64String(data);
    EXPECT_EQ(expected, "VGhlIHF1aWNrIGJyb3duIGZveCBqdW1wcyBvdmVyIHRoZSBsYXp5IGRvZwD/EA==");
    // None of these periods is a multiple of 3, so flushes meet groups at different fill levels.
    // With 2, for example, they come after 1, 3 and 5 bytes, leaving 1, 0 and 2 pending.
    for (std::size_t every : {1u, 2u, 4u, 5u, 7u}) {
        engine::MemoryStream out;
        Base64Stream stream(out, Base64StreamMode::Encode);
        for (std::size_t i = 0; i < data.size(); ++i) {
            stream.WriteByte(static_cast<std::uint8_t>(data[i]));
            if (i % every == 0) stream.Flush();
        }
        stream.Close();
        EXPECT_EQ(out.ToString(), expected) << "flush every " << every;
        EXPECT_FALSE(out.IsClosed());  // the base stream stays open
    }
}

TEST(Base64StreamTest, ReaderDecodesAcrossChunkBoundaries) {
    engine::MemoryStream in(std::string("TWE="), false);
    Base64Reader reader(in, false);
    EXPECT_EQ(reader.ReadByte(), 77);
    EXPECT_EQ(reader.ReadByte(), 97);
    EXPECT_EQ(reader.ReadByte(), -1);

    std::string data;
    // 37 is odd, so i * 37 modulo 256 takes every byte value within the first 256 steps. 300 bytes
    // make exactly 100 groups, so this text has no padding.
    for (int i = 0; i < 300; ++i) data += static_cast<char>(i * 37);
    std::string text = ToBase64String(data);
    // Sizes other than 3 stop inside a decoded group, and the bytes left over must come out of the
    // next Read. 64 is the full size of the buffer.
    for (int chunk : {1, 2, 3, 4, 5, 64}) {
        engine::MemoryStream source(text, false);
        Base64Stream stream(source, Base64StreamMode::Decode);
        std::string back;
        std::uint8_t buffer[64];
        // Read may return fewer bytes than asked for, so only n are appended; 0 marks the end.
        for (int n; (n = stream.Read(buffer, 0, chunk)) > 0;) back.append(reinterpret_cast<char*>(buffer), n);
        EXPECT_EQ(back, data) << "chunk " << chunk;
    }
}

TEST(Base64StreamTest, BadInputFailsWithFormatOrEndOfStreamErrors) {
    struct Case {
        const char* text;
        const char* message;
        bool endOfStream;
    };
    // A text that stops inside a group is an end-of-stream error, the rest are format errors. In
    // "Zh==" the "h" is 33, binary 100001, and only its top two bits belong to the byte, so the
    // low 0001 is refused. In "Zm9=" the "9" is 61, binary 111101, with the spare bits 01.
    const Case cases[] = {
        {"TWE", "Unexpected end of stream.", true},
        {"TWFuT", "Unexpected end of stream.", true},
        {"TW\nE=", "Non-valid character in base64", false},
        {"TW E", "Non-valid character in base64", false},
        {"TW*=", "Non-valid character in base64", false},
        {"T=WE", "Non-valid character in base64", false},
        // Less than one byte of bits: a format error, never a negative shift.
        {"A===", "Non-valid padding in base64", false},
        {"====", "Non-valid padding in base64", false},
        {"TWFuA===", "Non-valid padding in base64", false},
        // Spare bits of the last byte must be zero.
        {"Zh==", "Non-valid padding in base64", false},
        {"Zm9=", "Non-valid padding in base64", false},
        // Padding ends the text: nothing may follow it.
        {"Zg==Zm9v", "Non-valid character in base64", false},
        {"TQ==TWFu", "Non-valid character in base64", false},
        {"Zm8=A", "Non-valid character in base64", false},
        {"Zg===", "Non-valid character in base64", false},
    };
    for (const auto& c : cases) {
        try {
            Decode(c.text);
            ADD_FAILURE() << c.text << " decoded";
        } catch (const engine::EndOfStreamException& e) {
            EXPECT_TRUE(c.endOfStream) << c.text;
            EXPECT_STREQ(e.what(), c.message);
        } catch (const engine::FormatException& e) {
            EXPECT_FALSE(c.endOfStream) << c.text;
            EXPECT_STREQ(e.what(), c.message) << c.text;
        }
    }
}

TEST(Base64StreamTest, AReaderStaysFailedAfterAnError) {
    // These are the valid counterparts of "Zh==" and "Zm9=" above: "g" is 100000 and "8" is
    // 111100, so the spare bits are zero.
    EXPECT_EQ(Decode("Zg=="), "f");
    EXPECT_EQ(Decode("Zm8="), "fo");
    // A valid group follows the bad one. The reader must not pick up again there, or a caller that
    // ignores the error would get data with a gap.
    engine::MemoryStream in(std::string("Zm9!Zm9v"), false);
    Base64Reader reader(in, false);
    // The very first read fails although "Zm" already holds a full byte: a group is checked as a
    // whole before any of its bytes is handed out.
    EXPECT_THROW(reader.ReadByte(), engine::FormatException);
    for (int i = 0; i < 3; ++i) EXPECT_THROW(reader.ReadByte(), engine::FormatException);
}

TEST(Base64StreamTest, StreamFaceOffersOnlyItsModesOperations) {
    engine::MemoryStream base;
    Base64Stream encoder(base, Base64StreamMode::Encode);
    EXPECT_TRUE(encoder.CanWrite());
    EXPECT_FALSE(encoder.CanRead());
    EXPECT_FALSE(encoder.CanSeek());
    EXPECT_THROW(encoder.Length(), engine::NotSupportedException);
    EXPECT_THROW(encoder.SetPosition(0), engine::NotSupportedException);
    EXPECT_THROW(encoder.ReadByte(), engine::NotSupportedException);
    EXPECT_THROW(Base64Stream(base, static_cast<Base64StreamMode>(7)), engine::NotImplementedException);

    // A partial flush on an output that cannot seek fails with its error.
    engine::MemoryStream inner;
    // The encoder reports that it cannot seek, so it serves here as the output of another writer.
    // One pending byte makes Flush step back over provisional text, which this output refuses.
    Base64Stream noSeek(inner, Base64StreamMode::Encode);
    Base64Writer writer(noSeek, false);
    writer.Write(1);
    EXPECT_THROW(writer.Flush(), engine::NotSupportedException);
}

TEST(Base64StreamTest, LongInputIsWrittenInChunksThatEachFitACount) {
    // A stream that records the count of each write.
    struct Counting : engine::MemoryStream {
        std::vector<int> counts;
        void Write(const std::uint8_t* buffer, int offset, int count) override {
            counts.push_back(count);
            engine::MemoryStream::Write(buffer, offset, count);
        }
        using engine::MemoryStream::Write;
    };
    const std::string text = "foobarbazqu";
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    Counting out;
    engine::WriteInChunks(out, bytes, text.size(), 4);
    // 11 bytes in chunks of at most 4 give 4, 4 and a shorter last 3.
    EXPECT_EQ(out.counts, (std::vector<int>{4, 4, 3}));
    EXPECT_EQ(out.ToString(), text);

    // The encoder over chunks gives the one-call text.
    engine::MemoryStream encoded;
    {
        Base64Writer writer(encoded, false);
        // Chunks of 2 do not line up with groups of 3, so the writer must carry bytes from one
        // Write to the next. 11 bytes leave two over, hence the single "=" at the end.
        engine::WriteInChunks(writer, bytes, text.size(), 2);
        writer.Dispose();
    }
    EXPECT_EQ(encoded.ToString(), ToBase64String(text));
    EXPECT_EQ(encoded.ToString(), "Zm9vYmFyYmF6cXU=");
}

}  // namespace
