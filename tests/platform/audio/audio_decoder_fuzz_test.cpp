// Mutated copies of small sound files through every decoder (Vorbis, MPEG audio, WAV): every case opens
// and decodes to the end, or is refused, without a crash, a hang or a sample that is not finite.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/audio/audio_decoder.h"
#include "tests/support/audio_files.h"

namespace brio::platform::audio {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr int kCasesPerSeed = 1000;
/// Decoding stops here whatever the data claims: ten minutes at the highest rate.
constexpr std::size_t kFrameCap = static_cast<std::size_t>(MaxSampleRate) * 600;

Bytes Mutate(const Bytes& seed, const std::vector<Bytes>& donors, std::mt19937& random) {
    Bytes data = seed;
    auto pick = [&random](std::size_t size) {
        return size ? std::uniform_int_distribution<std::size_t>(0, size - 1)(random) : 0;
    };
    const int kinds = 1 + static_cast<int>(random() % 3);
    for (int k = 0; k < kinds && !data.empty(); ++k) {
        switch (random() % 4) {
            case 0:  // bit flips
                for (int i = 1 + static_cast<int>(random() % 16); i > 0; --i)
                    data[pick(data.size())] ^= static_cast<std::uint8_t>(1u << (random() % 8));
                break;
            case 1:  // truncation
                data.resize(pick(data.size()));
                break;
            case 2: {  // a chunk of this or another file copied over a place
                const Bytes& donor = donors[random() % donors.size()];
                const std::size_t from = pick(donor.size());
                const std::size_t length = std::min<std::size_t>(1 + random() % 512, donor.size() - from);
                const std::size_t to = pick(data.size());
                for (std::size_t i = 0; i < length && to + i < data.size(); ++i)
                    data[to + i] = donor[from + i];
                break;
            }
            default: {  // a chunk repeated in place
                const std::size_t from = pick(data.size());
                const std::size_t length = std::min<std::size_t>(1 + random() % 1024, data.size() - from);
                data.insert(data.begin() + static_cast<std::ptrdiff_t>(from),
                            data.begin() + static_cast<std::ptrdiff_t>(from),
                            data.begin() + static_cast<std::ptrdiff_t>(from + length));
                break;
            }
        }
    }
    return data;
}

// Open and decode to the end; the frames decoded, or -1 when refused.
using Factory = std::unique_ptr<IAudioDecoder> (*)(std::unique_ptr<CAudioSource>, std::string&);

long long OpenAndDecode(const Bytes& data, Factory factory) {
    std::string error;
    auto decoder = factory(std::make_unique<CAudioSource>(std::make_shared<const Bytes>(data)), error);
    if (!decoder) {
        EXPECT_FALSE(error.empty());
        return -1;
    }
    EXPECT_GE(decoder->GetSampleRate(), MinSampleRate);
    EXPECT_LE(decoder->GetSampleRate(), MaxSampleRate);
    std::vector<float> buffer(4096 * 2);
    std::size_t total = 0;
    for (std::size_t count; total < kFrameCap && (count = decoder->Read(buffer.data(), 4096)) > 0;) {
        total += count;
        for (std::size_t i = 0; i < count * 2; ++i)
            if (!std::isfinite(buffer[i])) ADD_FAILURE() << "sample not finite";
    }
    EXPECT_LT(total, kFrameCap);
    return static_cast<long long>(total);
}

TEST(AudioDecoderFuzzTest, MutatedFilesAreDecodedOrRefused) {
    const std::vector<Bytes> seeds = {
        test::EncodeOgg(test::MakeTone(440, 0.5, 44100, 2), 2, 44100),
        test::EncodeMp3(test::MakeTone(440, 0.5, 22050, 1), 1, 22050, {false, true}),
        test::EncodeMp3(test::MakeTone(440, 0.5, 44100, 2), 2, 44100, {true, false}),
        test::EncodeWav(test::MakeTone(440, 0.05, 22050, 2), 2, 22050),
    };
    const Factory factories[] = {&CreateVorbisDecoder, &CreateMp3Decoder, &CreateWavDecoder};
    for (std::size_t s = 0; s < seeds.size(); ++s) {
        int opened = 0;
        for (int i = 0; i < kCasesPerSeed; ++i) {
            std::mt19937 random(static_cast<unsigned>(s * 100000 + static_cast<std::size_t>(i)));
            const Bytes data = Mutate(seeds[s], seeds, random);
            SCOPED_TRACE("seed " + std::to_string(s) + ", case " + std::to_string(i));
            for (Factory factory : factories) opened += OpenAndDecode(data, factory) >= 0;
            if (HasFailure()) return;
        }
        EXPECT_GT(opened, 0) << s;  // the mutations leave some files whole enough to play
    }
}

}  // namespace
}  // namespace brio::platform::audio
