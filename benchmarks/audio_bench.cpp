// Decoding and mixing music: one streamed Ogg Vorbis and one streamed MP3 track (44.1 kHz stereo) with
// 16 in-memory effect channels, against the same mix with both tracks as streamed WAV files. The
// counter "core_share" is CPU seconds per second of audio produced: the share of one core.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_decoder.h"
#include "platform/audio/audio_stream.h"
#include "platform/audio/mixer.h"
#include "tests/support/audio_files.h"

namespace {

using namespace brio::platform::audio;

constexpr int kRate = 44100;
constexpr int kEffects = 16;
constexpr std::size_t kBlock = 1024;

struct Files {
    std::filesystem::path folder;
    std::shared_ptr<const Sample> effect;

    Files() {
        folder = std::filesystem::temp_directory_path() / ("audio_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        // Twenty seconds of a chord with a little noise, like music.
        std::vector<float> music = brio::test::MakeTone(220, 20.0, kRate, 2, 0.3f);
        const std::vector<float> fifth = brio::test::MakeTone(330, 20.0, kRate, 2, 0.2f);
        for (std::size_t i = 0; i < music.size(); ++i) music[i] += fifth[i];
        music = brio::test::AddNoise(std::move(music), 0.05f);
        brio::test::WriteBytes(folder / "music.ogg", brio::test::EncodeOgg(music, 2, kRate, 0.4f));
        brio::test::WriteBytes(folder / "music.mp3", brio::test::EncodeMp3(music, 2, kRate, {true, false}));
        brio::test::WriteBytes(folder / "music.wav", brio::test::EncodeWav(music, 2, kRate));
        // A quarter second effect at 22.05 kHz, decoded once.
        auto bytes = std::make_shared<const std::vector<std::uint8_t>>(brio::test::EncodeOgg(
            brio::test::AddNoise(brio::test::MakeTone(880, 0.25, 22050, 1), 0.2f), 1, 22050));
        std::string error, warning;
        auto decoder = CreateAudioDecoder(std::make_unique<CAudioSource>(bytes), error);
        effect = DecodeWhole(*decoder, error, warning);
    }
    ~Files() { std::filesystem::remove_all(folder); }
};

const Files& GetFiles() {
    static Files files;
    return files;
}

std::shared_ptr<CAudioStream> OpenStream(const std::filesystem::path& path) {
    std::string error;
    auto decoder = CreateAudioDecoder(CAudioSource::OpenFile(path.wstring(), error), error);
    return decoder ? std::make_shared<CAudioStream>(std::move(decoder)) : nullptr;
}

// Each iteration produces one second of output; the streams are filled as the feeder thread would.
void Mix(benchmark::State& state, const char* first, const char* second) {
    const Files& files = GetFiles();
    CMixer mixer(kRate);
    std::vector<std::shared_ptr<CAudioStream>> streams = {OpenStream(files.folder / first),
                                                          OpenStream(files.folder / second)};
    std::vector<AudioHandle> channels;
    for (const auto& stream : streams) {
        if (!stream) {
            state.SkipWithError("cannot open a track");
            return;
        }
        channels.push_back(mixer.AddStreamChannel(stream));
    }
    for (int i = 0; i < kEffects; ++i) {
        const AudioHandle effect = mixer.AddChannel(files.effect);
        mixer.SetAttributes(effect, 22050 + 1000 * i, 30, -100 + 12 * i);
        channels.push_back(effect);
    }
    for (AudioHandle channel : channels) mixer.Play(channel, true);
    std::vector<float> out(kBlock * 2);
    for (auto _ : state) {
        for (std::size_t produced = 0; produced < kRate; produced += kBlock) {
            for (const auto& stream : streams)
                while (stream->Fill()) {
                }
            std::fill(out.begin(), out.end(), 0.0f);
            mixer.Mix(out.data(), kBlock);
            for (AudioHandle channel : channels)
                if (mixer.IsActive(channel) != ChannelPlaying) mixer.Play(channel, true);
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["core_share"] = benchmark::Counter(
        static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_MixOggAndMp3With16Effects(benchmark::State& state) {
    Mix(state, "music.ogg", "music.mp3");
}
void BM_MixTwoWavStreamsWith16Effects(benchmark::State& state) {
    Mix(state, "music.wav", "music.wav");
}

BENCHMARK(BM_MixOggAndMp3With16Effects)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MixTwoWavStreamsWith16Effects)->Unit(benchmark::kMillisecond);

}  // namespace
