// Streams and stream channels without the feeder thread: the test plays both sides of the ring.
#include "platform/audio/audio_stream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <memory>
#include <vector>

#include "platform/audio/mixer.h"
#include "tests/support/audio_files.h"

namespace brio::platform::audio {
namespace {

constexpr int kRate = 44100;

std::shared_ptr<CAudioStream> ToneStream(double seconds = 2.0, int channels = 2) {
    const auto bytes = std::make_shared<const std::vector<std::uint8_t>>(
        test::EncodeOgg(test::MakeTone(440, seconds, kRate, channels), channels, kRate));
    std::string error;
    auto decoder = CreateAudioDecoder(std::make_unique<CAudioSource>(bytes), error);
    EXPECT_TRUE(decoder) << error;
    return std::make_shared<CAudioStream>(std::move(decoder));
}

void FillUp(CAudioStream& stream) {
    while (stream.Fill()) {
    }
}

// Mixes blocks of 1024 frames, filling the ring before each, until the channel stops or maxFrames.
std::vector<float> Play(CMixer& mixer, AudioHandle channel, CAudioStream& stream, std::size_t maxFrames) {
    std::vector<float> out;
    while (out.size() / 2 < maxFrames && mixer.IsActive(channel) == ChannelPlaying) {
        FillUp(stream);
        std::vector<float> block(1024 * 2, 0.0f);
        mixer.Mix(block.data(), 1024);
        out.insert(out.end(), block.begin(), block.end());
    }
    return out;
}

// Power of one side of the signal at hz.
double PowerAt(const std::vector<float>& stereo, int side, double hz) {
    std::complex<double> sum = 0.0;
    const std::size_t frames = stereo.size() / 2;
    for (std::size_t i = 0; i < frames; ++i)
        sum += static_cast<double>(stereo[i * 2 + static_cast<std::size_t>(side)]) *
               std::polar(1.0, -2.0 * M_PI * hz * static_cast<double>(i) / kRate);
    return std::norm(sum) / static_cast<double>(frames);
}

TEST(AudioStreamTest, TheRingHoldsHalfASecondAndTheStreamEndsOnlyAtItsEnd) {
    auto stream = ToneStream();
    EXPECT_EQ(stream->GetFrameCount(), 88200u);
    FillUp(*stream);
    EXPECT_LE(stream->GetBufferedBytes(), 1024u * 1024u);
    std::vector<float> frames(kRate * 2);
    bool ended = true;
    const std::size_t ahead = stream->Read(frames.data(), kRate, ended);
    EXPECT_NEAR(static_cast<double>(ahead), kRate * CAudioStream::RingSeconds, 4096);
    EXPECT_FALSE(ended);
    EXPECT_EQ(stream->Read(frames.data(), kRate, ended), 0u);  // dry, not ended
    EXPECT_FALSE(ended);

    std::size_t total = ahead;
    for (int guard = 0; guard < 100 && !ended; ++guard) {
        FillUp(*stream);
        total += stream->Read(frames.data(), kRate, ended);
    }
    EXPECT_TRUE(ended);
    EXPECT_EQ(total, 88200u);
    EXPECT_TRUE(stream->TakeError().empty());
}

TEST(AudioStreamTest, ARestartDropsTheRingAndSeeksToTheStart) {
    auto stream = ToneStream();
    FillUp(*stream);
    std::vector<float> first(1000 * 2), later(1000 * 2), again(1000 * 2);
    bool ended = false;
    ASSERT_EQ(stream->Read(first.data(), 1000, ended), 1000u);
    ASSERT_EQ(stream->Read(later.data(), 1000, ended), 1000u);
    stream->RequestRestart();
    EXPECT_EQ(stream->Read(again.data(), 1000, ended), 0u);  // until the producer has sought
    EXPECT_FALSE(ended);
    FillUp(*stream);
    ASSERT_EQ(stream->Read(again.data(), 1000, ended), 1000u);
    for (std::size_t i = 0; i < first.size(); ++i) ASSERT_FLOAT_EQ(again[i], first[i]) << i;
}

TEST(StreamChannelTest, TheMixedToneHasItsEnergyAt440Hz) {
    auto stream = ToneStream();
    CMixer mixer(kRate);
    const AudioHandle channel = mixer.AddStreamChannel(stream);
    ASSERT_NE(channel, 0u);
    EXPECT_EQ(mixer.GetSampleRate(channel), kRate);
    EXPECT_DOUBLE_EQ(mixer.GetLength(channel), 2.0);
    mixer.SetAttributes(channel, 0, 100, -100);  // full left
    ASSERT_TRUE(mixer.Play(channel, true));
    const std::vector<float> out = Play(mixer, channel, *stream, 16384);
    ASSERT_EQ(out.size(), 16384u * 2);
    const double at440 = PowerAt(out, 0, 440);
    EXPECT_GT(at440, 100 * PowerAt(out, 0, 300));
    EXPECT_GT(at440, 100 * PowerAt(out, 0, 700));
    for (std::size_t i = 0; i < out.size() / 2; ++i) ASSERT_EQ(out[i * 2 + 1], 0.0f) << i;
}

TEST(StreamChannelTest, SpeedTwoPlaysInHalfTheTime) {
    struct Case {
        int frequency;
        double outputSeconds;
    };
    for (const Case& c : {Case{kRate, 2.0}, Case{kRate * 2, 1.0}, Case{kRate / 2, 4.0}}) {
        auto stream = ToneStream();
        CMixer mixer(kRate);
        const AudioHandle channel = mixer.AddStreamChannel(stream);
        mixer.SetAttributes(channel, c.frequency, 100, 0);
        mixer.Play(channel, true);
        const std::vector<float> out = Play(mixer, channel, *stream, kRate * 10);
        EXPECT_EQ(mixer.IsActive(channel), ChannelStopped);
        EXPECT_NEAR(static_cast<double>(out.size() / 2) / kRate, c.outputSeconds, 1024.0 / kRate)
            << c.frequency;
        EXPECT_DOUBLE_EQ(mixer.GetPosition(channel), 2.0);
    }
}

TEST(StreamChannelTest, PositionCountsPlayedFramesAndPauseKeepsTheRing) {
    auto stream = ToneStream();
    CMixer mixer(kRate);
    const AudioHandle channel = mixer.AddStreamChannel(stream);
    std::vector<float> block(4410 * 2, 0.0f);

    mixer.Play(channel, true);
    mixer.Mix(block.data(), 4410);  // nothing decoded yet: silent, still playing
    EXPECT_EQ(mixer.IsActive(channel), ChannelPlaying);
    EXPECT_DOUBLE_EQ(mixer.GetPosition(channel), 0.0);
    for (float v : block) ASSERT_EQ(v, 0.0f);

    FillUp(*stream);
    mixer.Mix(block.data(), 4410);
    EXPECT_NEAR(mixer.GetPosition(channel), 0.1, 1e-4);  // not the half second decoded ahead

    mixer.Pause(channel);
    std::fill(block.begin(), block.end(), 0.0f);
    mixer.Mix(block.data(), 4410);
    for (float v : block) ASSERT_EQ(v, 0.0f);
    EXPECT_NEAR(mixer.GetPosition(channel), 0.1, 1e-4);
    mixer.Play(channel, false);
    mixer.Mix(block.data(), 4410);  // from the ring kept through the pause
    EXPECT_NEAR(mixer.GetPosition(channel), 0.2, 1e-4);

    mixer.Play(channel, true);
    EXPECT_DOUBLE_EQ(mixer.GetPosition(channel), 0.0);
    FillUp(*stream);
    std::fill(block.begin(), block.end(), 0.0f);
    mixer.Mix(block.data(), 4410);
    EXPECT_NEAR(mixer.GetPosition(channel), 0.1, 1e-4);
    // The tone starts again from its zero crossing.
    EXPECT_NEAR(block[0], 0.0f, 0.01f);
    EXPECT_NEAR(block[2], 0.5f * std::sin(2 * M_PI * 440 / kRate), 0.01f);
}

}  // namespace
}  // namespace brio::platform::audio
