// Sound files made by the tests themselves: tones as float samples, encoded to WAV, to Ogg Vorbis
// with libvorbisenc and to MP3 with libmp3lame, and written to disk.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace brio::test {

/// A sine tone, interleaved when channels is 2 (both sides the same).
std::vector<float> MakeTone(double hz, double seconds, int rate, int channels, float amplitude = 0.5f);

/// The samples with white noise of the amplitude added (a seeded generator): noise makes encoded files
/// larger, with more pages and frames to damage.
std::vector<float> AddNoise(std::vector<float> samples, float amplitude, unsigned seed = 1);

/// An Ogg Vorbis file of the interleaved samples; quality -0.1..1.
std::vector<std::uint8_t> EncodeOgg(const std::vector<float>& samples, int channels, int rate,
                                    float quality = 0.3f);

struct Mp3Options {
    bool vbr = false;  // varying bit rate, else 64 kbit/s
    bool id3 = false;  // an ID3v2 tag before the first frame
};
/// An MP3 file of the interleaved samples, with the encoder's information frame (delay and padding).
std::vector<std::uint8_t> EncodeMp3(const std::vector<float>& samples, int channels, int rate,
                                    Mp3Options options = {});

/// A 16-bit PCM WAV file of the interleaved samples.
std::vector<std::uint8_t> EncodeWav(const std::vector<float>& samples, int channels, int rate);

void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

}  // namespace brio::test
