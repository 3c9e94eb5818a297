#include "platform/audio/audio_decoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "tests/support/audio_files.h"
#include "tests/support/temp_dir.h"

namespace brio::platform::audio {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Factory = std::function<std::unique_ptr<IAudioDecoder>(std::unique_ptr<CAudioSource>, std::string&)>;

std::unique_ptr<CAudioSource> Memory(const Bytes& bytes) {
    return std::make_unique<CAudioSource>(std::make_shared<const Bytes>(bytes));
}

Bytes Ogg440() {
    return test::EncodeOgg(test::MakeTone(440, 2.0, 44100, 2), 2, 44100);
}

// Every frame to the end.
std::vector<float> DecodeAll(IAudioDecoder& decoder) {
    std::vector<float> out;
    std::vector<float> buffer(1000 * 2);
    for (std::size_t count; (count = decoder.Read(buffer.data(), 1000)) > 0;)
        out.insert(out.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(count * 2));
    return out;
}

// Ogg pages: offsets of each page start, and the checksum that a changed page needs.
std::vector<std::size_t> PageStarts(const Bytes& data) {
    std::vector<std::size_t> starts;
    for (std::size_t at = 0; at + 27 <= data.size() && std::memcmp(&data[at], "OggS", 4) == 0;) {
        std::size_t size = 27u + data[at + 26];
        if (at + size > data.size()) break;
        for (int i = 0; i < data[at + 26]; ++i) size += data[at + 27 + static_cast<std::size_t>(i)];
        if (at + size > data.size()) break;
        starts.push_back(at);
        at += size;
    }
    return starts;
}

std::int64_t Granule(const Bytes& data, std::size_t page) {
    std::int64_t value = 0;
    for (int i = 7; i >= 0; --i) value = (value << 8) | data[page + 6 + static_cast<std::size_t>(i)];
    return value;
}

void FixChecksum(Bytes& data, std::size_t page, std::size_t end) {
    for (int i = 0; i < 4; ++i) data[page + 22 + static_cast<std::size_t>(i)] = 0;
    std::uint32_t crc = 0;
    for (std::size_t i = page; i < end; ++i) {
        crc ^= static_cast<std::uint32_t>(data[i]) << 24;
        for (int bit = 0; bit < 8; ++bit) crc = crc & 0x80000000u ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    for (int i = 0; i < 4; ++i)
        data[page + 22 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(crc >> (8 * i));
}

std::size_t PageEnd(const Bytes& data, std::size_t page) {
    std::size_t size = 27u + data[page + 26];
    for (int i = 0; i < data[page + 26]; ++i) size += data[page + 27 + static_cast<std::size_t>(i)];
    return page + size;
}

// The first page's identification header with its rate replaced.
Bytes WithRate(Bytes data, std::uint32_t rate) {
    const std::size_t body = 27u + data[26];
    for (int i = 0; i < 4; ++i)
        data[body + 12 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(rate >> (8 * i));
    FixChecksum(data, 0, PageEnd(data, 0));
    return data;
}

TEST(AudioDecoderTest, FilesOfEachFormatGiveTheirFormatAndLength) {
    struct Case {
        const char* name;
        Bytes bytes;
        int rate, channels;
        double seconds, tolerance;
    };
    const Case cases[] = {
        {"ogg", Ogg440(), 44100, 2, 2.0, 0.0},
        {"mp3 mono with ID3", test::EncodeMp3(test::MakeTone(440, 2.0, 22050, 1), 1, 22050, {false, true}),
         22050, 1, 2.0, 0.06},
        {"mp3 vbr", test::EncodeMp3(test::MakeTone(440, 2.0, 44100, 2), 2, 44100, {true, false}), 44100, 2,
         2.0, 0.06},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto decoder = CreateAudioDecoder(Memory(c.bytes), error);
        ASSERT_TRUE(decoder) << error;
        EXPECT_EQ(decoder->GetSampleRate(), c.rate);
        EXPECT_EQ(decoder->GetChannelCount(), c.channels);
        EXPECT_NEAR(static_cast<double>(decoder->GetFrameCount()) / c.rate, c.seconds, c.tolerance + 1e-9);
        const std::vector<float> frames = DecodeAll(*decoder);
        EXPECT_TRUE(decoder->GetError().empty()) << decoder->GetError();
        EXPECT_NEAR(static_cast<double>(frames.size() / 2) / c.rate, c.seconds, c.tolerance + 1e-3);
        float peak = 0.0f;
        for (float v : frames) peak = std::max(peak, std::abs(v));
        EXPECT_NEAR(peak, 0.5f, 0.1f);  // the tone's amplitude, on both sides
        EXPECT_NEAR(frames[2 * 1000], frames[2 * 1000 + 1], 0.05f);

        // Again from frame 0: the same frames.
        ASSERT_TRUE(decoder->Rewind());
        std::vector<float> again(2000 * 2);
        ASSERT_EQ(decoder->Read(again.data(), 2000), 2000u);
        for (std::size_t i = 0; i < again.size(); ++i) ASSERT_NEAR(again[i], frames[i], 1e-4f) << i;
    }
}

TEST(AudioDecoderTest, AFileOpensAsWellAsMemory) {
    test::TempDir dir("audio_decoder");
    test::WriteBytes(dir.Path() / "tone.ogg", Ogg440());
    std::string error;
    auto source = CAudioSource::OpenFile(dir.File("tone.ogg"), error);
    ASSERT_TRUE(source) << error;
    auto decoder = CreateAudioDecoder(std::move(source), error);
    ASSERT_TRUE(decoder) << error;
    EXPECT_EQ(decoder->GetFrameCount(), 88200u);
    EXPECT_EQ(DecodeAll(*decoder).size(), 88200u * 2);

    EXPECT_FALSE(CAudioSource::OpenFile(dir.File("missing.ogg"), error));
    EXPECT_FALSE(error.empty());
    error.clear();
    EXPECT_FALSE(CAudioSource::OpenFile(dir.Path().wstring(), error));  // a folder
    EXPECT_FALSE(error.empty());
}

TEST(AudioDecoderTest, DataThatIsNotASoundOrClaimsTooMuchIsRefused) {
    const Bytes ogg = Ogg440();
    std::mt19937 random(7);
    Bytes noise(20000);
    for (auto& b : noise) b = static_cast<std::uint8_t>(random());
    noise[0] = 0x12;  // not a frame header
    Bytes id3Noise = {'I', 'D', '3', 3, 0, 0, 0, 0, 0, 10, 'T', 'I', 'T', '2', 0, 0, 0, 0, 0, 0};
    id3Noise.insert(id3Noise.end(), noise.begin(), noise.end());
    Bytes hugeLength = ogg;
    const std::size_t last = PageStarts(ogg).back();
    for (int i = 0; i < 8; ++i)
        hugeLength[last + 6 + static_cast<std::size_t>(i)] = i < 5 ? 0 : (i == 5 ? 0x10 : 0);
    FixChecksum(hugeLength, last, ogg.size());
    const Bytes threeChannels = test::EncodeOgg(test::MakeTone(440, 0.2, 44100, 3), 3, 44100);

    struct Case {
        const char* name;
        Bytes bytes;
        const char* reason;  // part of the error, when it is ours
    };
    const Case cases[] = {
        {"empty", {}, "empty"},
        {"noise", noise, "Unsupported sound format"},
        {"text after OggS", {'O', 'g', 'g', 'S', ' ', 'n', 'o', 't'}, ""},
        {"ogg cut in its first header", Bytes(ogg.begin(), ogg.begin() + 40), ""},
        {"ogg cut in its setup header",
         Bytes(ogg.begin(), ogg.begin() + static_cast<std::ptrdiff_t>(PageStarts(ogg)[1] + 100)), ""},
        {"ID3 tag before noise", id3Noise, ""},
        {"sample rate 0", WithRate(ogg, 0), ""},
        {"sample rate 200 kHz", WithRate(ogg, 200000), "sample rate"},
        {"sample rate 2^31 - 1", WithRate(ogg, 0x7FFFFFFF), "sample rate"},
        {"three channels", threeChannels, "channel count"},
        {"length past the file", hugeLength, "more frames"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(CreateAudioDecoder(Memory(c.bytes), error));
        EXPECT_FALSE(error.empty());
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

// Noise makes many pages of a few kilobytes each.
Bytes NoisyOgg() {
    return test::EncodeOgg(test::AddNoise(test::MakeTone(440, 2.0, 44100, 2), 0.3f), 2, 44100);
}

TEST(AudioDecoderTest, ACutOggHasTheLengthOfItsCompletePages) {
    const Bytes ogg = NoisyOgg();
    const Bytes cut(ogg.begin(), ogg.begin() + static_cast<std::ptrdiff_t>(ogg.size() * 6 / 10));
    ASSERT_GT(PageStarts(cut).size(), 3u);
    const std::int64_t complete = Granule(cut, PageStarts(cut).back());
    std::string error;
    auto decoder = CreateAudioDecoder(Memory(cut), error);
    ASSERT_TRUE(decoder) << error;
    EXPECT_EQ(decoder->GetFrameCount(), static_cast<std::uint64_t>(complete));
    EXPECT_LT(complete, 88200);
    EXPECT_EQ(DecodeAll(*decoder).size() / 2, static_cast<std::size_t>(complete));
}

TEST(AudioDecoderTest, AnOggDamagedAfterItsFirstSecondEndsThere) {
    Bytes ogg = NoisyOgg();
    const std::vector<std::size_t> pages = PageStarts(ogg);
    std::size_t damaged = 0;
    for (std::size_t i = 1; i < pages.size() && !damaged; ++i)
        if (Granule(ogg, pages[i - 1]) >= 44100) damaged = pages[i];
    ASSERT_NE(damaged, 0u);
    ASSERT_NE(damaged, pages.back());  // a page follows the damaged one
    for (std::size_t i = damaged + 40; i < damaged + 120; ++i) ogg[i] ^= 0x5A;
    std::string error;
    auto decoder = CreateAudioDecoder(Memory(ogg), error);
    ASSERT_TRUE(decoder) << error;
    const std::size_t frames = DecodeAll(*decoder).size() / 2;
    EXPECT_GE(frames, 44100u - 2048);
    EXPECT_LT(frames, 88200u);
    EXPECT_FALSE(decoder->GetError().empty());

    // Decoded whole, it keeps what came before the damage, with a warning.
    std::string warning;
    decoder = CreateAudioDecoder(Memory(ogg), error);
    ASSERT_TRUE(decoder);
    auto sample = DecodeWhole(*decoder, error, warning);
    ASSERT_TRUE(sample) << error;
    EXPECT_EQ(sample->GetFrameCount(), frames);
    EXPECT_EQ(warning, decoder->GetError());
}

}  // namespace
}  // namespace brio::platform::audio
