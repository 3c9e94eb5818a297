#include "platform/audio/sdl_audio_device.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/audio_files.h"
#include "tests/support/temp_dir.h"

namespace brio::platform::audio {
namespace {

void PutLE(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void PutText(std::vector<std::uint8_t>& out, const char* text) {
    for (; *text; ++text) out.push_back(static_cast<std::uint8_t>(*text));
}

// A 16-bit PCM WAV file of the given samples (interleaved when channels is 2).
std::vector<std::uint8_t> MakeWav(const std::vector<std::int16_t>& samples, int channels, int rate) {
    std::vector<std::uint8_t> out;
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    PutText(out, "RIFF");
    PutLE(out, 36 + dataBytes, 4);
    PutText(out, "WAVEfmt ");
    PutLE(out, 16, 4);
    PutLE(out, 1, 2);  // PCM
    PutLE(out, static_cast<std::uint32_t>(channels), 2);
    PutLE(out, static_cast<std::uint32_t>(rate), 4);
    PutLE(out, static_cast<std::uint32_t>(rate * channels * 2), 4);
    PutLE(out, static_cast<std::uint32_t>(channels * 2), 2);
    PutLE(out, 16, 2);
    PutText(out, "data");
    PutLE(out, dataBytes, 4);
    for (std::int16_t s : samples) PutLE(out, static_cast<std::uint16_t>(s), 2);
    return out;
}

TEST(DecodeWavTest, MonoBecomesStereoFloat) {
    std::string error;
    auto sample = DecodeWav(MakeWav({16384, -32768, 0}, 1, 22050), error);
    ASSERT_TRUE(sample) << error;
    EXPECT_TRUE(error.empty());
    EXPECT_EQ(sample->rate, 22050);
    ASSERT_EQ(sample->GetFrameCount(), 3u);
    const float want[] = {0.5f, 0.5f, -1.0f, -1.0f, 0.0f, 0.0f};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(sample->frames[i], want[i], 1e-3f) << i;
}

TEST(DecodeWavTest, StereoKeepsItsSides) {
    std::string error;
    auto sample = DecodeWav(MakeWav({16384, -16384}, 2, 8000), error);
    ASSERT_TRUE(sample) << error;
    ASSERT_EQ(sample->GetFrameCount(), 1u);
    EXPECT_NEAR(sample->frames[0], 0.5f, 1e-3f);
    EXPECT_NEAR(sample->frames[1], -0.5f, 1e-3f);
}

// A 32-bit float WAV file of the samples.
std::vector<std::uint8_t> MakeFloatWav(const std::vector<float>& samples, int channels, int rate) {
    std::vector<std::uint8_t> out = MakeWav(std::vector<std::int16_t>(samples.size() * 2), channels, rate);
    out[20] = 3;                                                     // IEEE float
    out[28] = 0;                                                     // byte rate, set below
    for (int i = 0; i < 4; ++i) out[28 + i] = static_cast<std::uint8_t>((rate * channels * 4) >> (8 * i));
    out[32] = static_cast<std::uint8_t>(channels * 4);
    out[34] = 32;
    if (!samples.empty()) std::memcpy(out.data() + 44, samples.data(), samples.size() * sizeof(float));
    return out;
}

TEST(DecodeWavTest, SamplesThatAreNotFiniteBecomeZero) {
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<float> samples = {0.25f, std::nanf(""), inf, -inf, -0.5f, 3.0e38f};
    std::string error;
    auto sample = DecodeWav(MakeFloatWav(samples, 2, 8000), error);
    ASSERT_TRUE(sample) << error;
    ASSERT_EQ(sample->frames.size(), 6u);
    const float want[] = {0.25f, 0.0f, 0.0f, 0.0f, -0.5f, 3.0e38f};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(sample->frames[i], want[i]) << i;
}

TEST(DecodeWavTest, OtherDataIsRefused) {
    const std::vector<std::vector<std::uint8_t>> inputs = {
        {},
        {'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0, 0, 0, 0, 0},
        {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'},  // no chunks
        MakeWav({}, 1, 22050),                                 // an empty data chunk
        MakeFloatWav({}, 2, 8000),
    };
    for (const auto& input : inputs) {
        std::string error;
        EXPECT_FALSE(DecodeWav(input, error)) << input.size();
        EXPECT_FALSE(error.empty());
    }
    std::string error;
    DecodeWav(inputs[1], error);
    EXPECT_NE(error.find("Not WAV"), std::string::npos) << error;
    DecodeWav(inputs[3], error);
    EXPECT_NE(error.find("no samples"), std::string::npos) << error;
}

// Through SDL's dummy driver (SDL_AUDIODRIVER=dummy in the test run): the callback mixes in real time.
TEST(SdlAudioDeviceTest, PlaysAStreamToItsEnd) {
    auto device = CreateSdlAudioDevice();
    if (!device) GTEST_SKIP() << "no SDL audio output";
    test::TempDir dir("sdl_audio");
    const std::vector<std::uint8_t> wav = MakeWav(std::vector<std::int16_t>(2205, 1000), 1, 22050);  // 100 ms
    std::ofstream(dir.Path() / "tone.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
    std::ofstream(dir.Path() / "text.ogg") << "OggS not really";

    EXPECT_EQ(device->CreateStreamFromFile(dir.File("text.ogg")), 0u);
    EXPECT_FALSE(device->GetLastError().empty());
    EXPECT_EQ(device->CreateStreamFromFile(dir.File("missing.wav")), 0u);
    EXPECT_FALSE(device->GetLastError().empty());

    const AudioHandle file = device->CreateStreamFromFile(dir.File("tone.wav"));
    const auto data = std::make_shared<const std::vector<std::uint8_t>>(wav);
    const AudioHandle memory = device->CreateStreamFromMemory(data);
    const AudioHandle again = device->CreateStreamFromMemory(data);  // decoded once, played apart
    ASSERT_NE(again, 0u);
    EXPECT_NE(again, memory);
    EXPECT_NEAR(device->GetLength(again), 0.1, 1e-6);
    EXPECT_EQ(device->IsActive(again), ChannelStopped);
    ASSERT_NE(file, 0u);
    ASSERT_NE(memory, 0u);
    EXPECT_NE(file, memory);
    EXPECT_TRUE(device->GetLastError().empty());
    EXPECT_EQ(device->GetSampleRate(memory), 22050);
    EXPECT_NEAR(device->GetLength(memory), 0.1, 1e-6);

    device->SetAttributes(memory, 44100, 50, -20);  // double speed: about 50 ms
    EXPECT_EQ(device->GetFrequency(memory), 44100);
    ASSERT_TRUE(device->Play(memory, true));
    EXPECT_EQ(device->IsActive(memory), ChannelPlaying);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);  // only a hang
    while (device->IsActive(memory) == ChannelPlaying && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(device->IsActive(memory), ChannelStopped);
    EXPECT_NEAR(device->GetPosition(memory), 0.1, 1e-3);
    EXPECT_EQ(device->IsActive(file), ChannelStopped);
    EXPECT_EQ(device->IsActive(again), ChannelStopped);
    EXPECT_DOUBLE_EQ(device->GetPosition(again), 0.0);
    device->StreamFree(memory);
    EXPECT_EQ(device->IsActive(memory), ChannelStopped);
    EXPECT_EQ(device->GetSampleRate(memory), 0);
}

TEST(SdlAudioDeviceTest, AStreamKeepsHalfASecondDecodedWhereMemoryKeepsTheTrack) {
    auto device = CreateSdlAudioDevice();
    if (!device) GTEST_SKIP() << "no SDL audio output";
    test::TempDir dir("sdl_audio");
    const auto ogg = test::EncodeOgg(test::MakeTone(440, 180.0, 22050, 1), 1, 22050, 0.0f);  // 3 minutes
    test::WriteBytes(dir.Path() / "long.ogg", ogg);

    const AudioHandle streamed = device->CreateStreamFromFile(dir.File("long.ogg"));
    ASSERT_NE(streamed, 0u) << device->GetLastError();
    EXPECT_NEAR(device->GetLength(streamed), 180.0, 1e-6);
    device->SetAttributes(streamed, 22050 * 4, 100, 0);
    ASSERT_TRUE(device->Play(streamed, true));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);  // only a hang
    while (device->GetPosition(streamed) < 2.0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GE(device->GetPosition(streamed), 2.0);
    EXPECT_EQ(device->IsActive(streamed), ChannelPlaying);
    EXPECT_LE(device->GetDecodedBytes(streamed), 1024u * 1024u);
    EXPECT_GT(device->GetDecodedBytes(streamed), 0u);

    const AudioHandle memory =
        device->CreateStreamFromMemory(std::make_shared<const std::vector<std::uint8_t>>(ogg));
    ASSERT_NE(memory, 0u) << device->GetLastError();
    EXPECT_EQ(device->GetDecodedBytes(memory), 180u * 22050u * 2u * sizeof(float));
    device->StreamFree(streamed);
    EXPECT_EQ(device->GetDecodedBytes(streamed), 0u);
}

}  // namespace
}  // namespace brio::platform::audio
