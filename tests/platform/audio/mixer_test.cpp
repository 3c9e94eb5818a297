#include "platform/audio/mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace brio::platform::audio {
namespace {

// A sample whose left frames count up 0.1, 0.2, ... and whose right frames are all 0.5.
std::shared_ptr<const Sample> Ramp(int frames, int rate) {
    auto sample = std::make_shared<Sample>();
    sample->rate = rate;
    for (int i = 0; i < frames; ++i) {
        sample->frames.push_back(0.1f * static_cast<float>(i + 1));
        sample->frames.push_back(0.5f);
    }
    return sample;
}

std::vector<float> Mix(CMixer& mixer, std::size_t frames) {
    std::vector<float> out(frames * 2, 0.0f);
    mixer.Mix(out.data(), frames);
    return out;
}

TEST(MixerTest, VolumeAndPanScaleTheSides) {
    struct Case {
        int volume, pan;
        float left, right;  // gains
    };
    const Case cases[] = {{100, 0, 1, 1},    {50, 0, 0.5f, 0.5f},   {100, 50, 0.5f, 1},
                          {100, -100, 1, 0}, {80, -25, 0.8f, 0.6f}, {300, 400, 0, 1}};
    for (const Case& c : cases) {
        CMixer mixer(100);
        const AudioHandle channel = mixer.AddChannel(Ramp(4, 100));
        mixer.SetAttributes(channel, 0, c.volume, c.pan);
        ASSERT_TRUE(mixer.Play(channel, true));
        const std::vector<float> out = Mix(mixer, 2);
        EXPECT_NEAR(out[2], 0.2f * c.left, 1e-6f) << c.volume << " " << c.pan;
        EXPECT_NEAR(out[3], 0.5f * c.right, 1e-6f) << c.volume << " " << c.pan;
    }
}

TEST(MixerTest, FrequencyResamplesLinearly) {
    CMixer mixer(100);
    const AudioHandle channel = mixer.AddChannel(Ramp(8, 100));
    mixer.SetAttributes(channel, 50, 100, 0);  // half speed: one output frame per half source frame
    mixer.Play(channel, true);
    const std::vector<float> out = Mix(mixer, 4);
    const float want[] = {0.1f, 0.15f, 0.2f, 0.25f};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(out[i * 2], want[i], 1e-6f) << i;
    EXPECT_DOUBLE_EQ(mixer.GetPosition(channel), 0.02);
    mixer.SetAttributes(channel, 200, 100, 0);
    EXPECT_NEAR(Mix(mixer, 1)[0], 0.3f, 1e-6f);
    EXPECT_NEAR(Mix(mixer, 1)[0], 0.5f, 1e-6f);
}

TEST(MixerTest, ChannelsStopAtTheEndAndRestart) {
    CMixer mixer(100);
    const AudioHandle channel = mixer.AddChannel(Ramp(3, 100));
    EXPECT_EQ(mixer.GetSampleRate(channel), 100);
    EXPECT_DOUBLE_EQ(mixer.GetLength(channel), 0.03);
    EXPECT_EQ(mixer.IsActive(channel), ChannelStopped);
    mixer.Play(channel, true);
    const std::vector<float> out = Mix(mixer, 5);
    EXPECT_NEAR(out[4], 0.3f, 1e-6f);
    EXPECT_EQ(out[6], 0.0f);  // nothing after the end
    EXPECT_EQ(mixer.IsActive(channel), ChannelStopped);
    mixer.Play(channel, true);
    EXPECT_EQ(mixer.IsActive(channel), ChannelPlaying);
    EXPECT_NEAR(Mix(mixer, 1)[0], 0.1f, 1e-6f);
}

TEST(MixerTest, PausedChannelsKeepTheirPlace) {
    CMixer mixer(100);
    const AudioHandle channel = mixer.AddChannel(Ramp(4, 100));
    mixer.Play(channel, true);
    Mix(mixer, 1);
    ASSERT_TRUE(mixer.Pause(channel));
    EXPECT_EQ(mixer.IsActive(channel), ChannelPaused);
    EXPECT_EQ(Mix(mixer, 1)[0], 0.0f);
    mixer.Play(channel, false);
    EXPECT_NEAR(Mix(mixer, 1)[0], 0.2f, 1e-6f);
    mixer.Stop(channel);
    EXPECT_EQ(Mix(mixer, 1)[0], 0.0f);
}

TEST(MixerTest, ChannelsAddUpAndClip) {
    CMixer mixer(100);
    auto loud = std::make_shared<Sample>();
    loud->rate = 100;
    loud->frames = {0.7f, -0.7f, 0.7f, -0.7f};
    const AudioHandle a = mixer.AddChannel(loud);
    const AudioHandle b = mixer.AddChannel(loud);
    const AudioHandle c = mixer.AddChannel(Ramp(2, 100));
    EXPECT_NE(a, b);
    mixer.Play(a, true);
    mixer.Play(b, true);
    std::vector<float> out = Mix(mixer, 1);
    EXPECT_EQ(out[0], 1.0f);
    EXPECT_EQ(out[1], -1.0f);
    mixer.RemoveChannel(b);
    mixer.Play(c, true);
    out = Mix(mixer, 1);
    EXPECT_NEAR(out[0], 0.8f, 1e-6f);
    EXPECT_NEAR(out[1], -0.2f, 1e-6f);
}

TEST(MixerTest, UnknownHandlesAndEmptySamples) {
    CMixer mixer(100);
    EXPECT_EQ(mixer.AddChannel(nullptr), 0u);
    EXPECT_EQ(mixer.AddChannel(std::make_shared<Sample>()), 0u);
    EXPECT_FALSE(mixer.Play(42, true));
    EXPECT_FALSE(mixer.Pause(42));
    EXPECT_FALSE(mixer.Stop(42));
    EXPECT_EQ(mixer.IsActive(42), ChannelStopped);
    EXPECT_EQ(mixer.GetFrequency(42), 0);
    EXPECT_EQ(mixer.GetLength(42), 0.0);
    mixer.SetAttributes(42, 1, 1, 1);
    mixer.RemoveChannel(42);
}

TEST(MixerTest, OutputIsAlwaysFinite) {
    auto sample = std::make_shared<Sample>();
    sample->rate = 100;
    sample->frames = {3.0e38f, -3.0e38f, -3.0e38f, 3.0e38f, std::nanf(""), 0.5f};
    CMixer mixer(70);  // resampled: neighbours are interpolated
    const AudioHandle channel = mixer.AddChannel(sample);
    mixer.Play(channel, true);
    std::vector<float> out(8, 0.0f);
    out[7] = std::numeric_limits<float>::infinity();  // what was in the buffer is clipped too
    mixer.Mix(out.data(), 4);
    for (float v : out) {
        EXPECT_TRUE(std::isfinite(v));
        EXPECT_LE(std::abs(v), 1.0f);
    }
}

}  // namespace
}  // namespace brio::platform::audio
