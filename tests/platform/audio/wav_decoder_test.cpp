#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_decoder.h"
#include "platform/audio/sdl_audio_device.h"
#include "tests/support/audio_files.h"
#include "tests/support/temp_dir.h"

namespace brio::platform::audio {
namespace {

using Bytes = std::vector<std::uint8_t>;

void Put(Bytes& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A WAV file of the interleaved values in the encoding (1 integer PCM, 3 float) and sample size.
Bytes MakeWav(const std::vector<double>& values, int channels, int encoding, int bits) {
    Bytes data;
    for (double v : values) {
        if (encoding == 3 && bits == 32) {
            const float f = static_cast<float>(v);
            std::uint32_t raw;
            std::memcpy(&raw, &f, 4);
            Put(data, raw, 4);
        } else if (encoding == 3) {
            std::uint64_t raw;
            std::memcpy(&raw, &v, 8);
            Put(data, raw, 8);
        } else if (bits == 8) {
            Put(data, static_cast<std::uint64_t>(std::lround(v * 128.0 + 128.0)), 1);
        } else {
            const double scale = std::ldexp(1.0, bits - 1);
            Put(data, static_cast<std::uint64_t>(std::llround(v * scale)), bits / 8);
        }
    }
    Bytes out = {'R', 'I', 'F', 'F'};
    Put(out, 36 + data.size(), 4);
    for (char c : std::string("WAVEfmt ")) out.push_back(static_cast<std::uint8_t>(c));
    Put(out, 16, 4);
    Put(out, static_cast<std::uint64_t>(encoding), 2);
    Put(out, static_cast<std::uint64_t>(channels), 2);
    Put(out, 8000, 4);
    Put(out, static_cast<std::uint64_t>(8000 * channels * bits / 8), 4);
    Put(out, static_cast<std::uint64_t>(channels * bits / 8), 2);
    Put(out, static_cast<std::uint64_t>(bits), 2);
    for (char c : std::string("data")) out.push_back(static_cast<std::uint8_t>(c));
    Put(out, data.size(), 4);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

TEST(WavDecoderTest, AFileIsStreamedInEveryPlainEncoding) {
    const std::vector<double> values = {0.5, -0.25, 0.75, 0.0, -1.0, 0.125};
    struct Case {
        int channels, encoding, bits;
        bool sdlToo;  // SDL decodes it whole as well
    };
    const Case cases[] = {{1, 1, 8, true},  {2, 1, 16, true}, {1, 1, 24, true},
                          {2, 1, 32, true}, {2, 3, 32, true}, {1, 3, 64, false}};
    test::TempDir dir("wav_decoder");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.channels) + " channels, encoding " + std::to_string(c.encoding) + ", " +
                     std::to_string(c.bits) + " bits");
        const Bytes wav = MakeWav(values, c.channels, c.encoding, c.bits);
        test::WriteBytes(dir.Path() / "sound.wav", wav);
        std::string error;
        auto decoder = CreateAudioDecoder(CAudioSource::OpenFile(dir.File("sound.wav"), error), error);
        ASSERT_TRUE(decoder) << error;
        const std::size_t frames = values.size() / static_cast<std::size_t>(c.channels);
        EXPECT_EQ(decoder->GetFrameCount(), frames);
        EXPECT_EQ(decoder->GetChannelCount(), c.channels);
        EXPECT_EQ(decoder->GetSampleRate(), 8000);
        std::vector<float> out(frames * 2 + 2);
        ASSERT_EQ(decoder->Read(out.data(), frames + 1), frames);
        const float tolerance = c.bits == 8 ? 0.01f : 1e-4f;
        for (std::size_t i = 0; i < frames; ++i) {
            const double left = values[i * static_cast<std::size_t>(c.channels)];
            const double right =
                values[i * static_cast<std::size_t>(c.channels) + static_cast<std::size_t>(c.channels - 1)];
            EXPECT_NEAR(out[i * 2], left, tolerance) << i;
            EXPECT_NEAR(out[i * 2 + 1], right, tolerance) << i;
        }
        if (c.sdlToo) {  // the same frames as the whole decode of data in memory
            auto sample = DecodeWav(wav, error);
            ASSERT_TRUE(sample) << error;
            ASSERT_EQ(sample->frames.size(), frames * 2);
            for (std::size_t i = 0; i < frames * 2; ++i) EXPECT_NEAR(out[i], sample->frames[i], 1e-4f) << i;
        }
        ASSERT_TRUE(decoder->Rewind());
        EXPECT_EQ(decoder->Read(out.data(), 1), 1u);
        EXPECT_NEAR(out[0], values[0], tolerance);
    }
}

TEST(WavDecoderTest, ADataSizePastTheEndCountsWhatIsThere) {
    Bytes wav = MakeWav({0.5, 0.5, 0.5, 0.5}, 1, 1, 16);
    wav[40] = 0xFF;  // the data chunk claims 255 bytes where there are 8
    test::TempDir dir("wav_decoder");
    test::WriteBytes(dir.Path() / "cut.wav", wav);
    std::string error;
    auto decoder = CreateAudioDecoder(CAudioSource::OpenFile(dir.File("cut.wav"), error), error);
    ASSERT_TRUE(decoder) << error;
    EXPECT_EQ(decoder->GetFrameCount(), 4u);

    test::WriteBytes(dir.Path() / "empty.wav", MakeWav({}, 2, 1, 16));
    EXPECT_FALSE(CreateAudioDecoder(CAudioSource::OpenFile(dir.File("empty.wav"), error), error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace brio::platform::audio
