// Writes a short 16-bit mono PCM WAV file, a sound fixture the audio layer can decode.
#pragma once

#include <cstdint>
#include <filesystem>

namespace brio::test {

/// `frames` samples of a quiet square tone at 8000 Hz (400 frames: 50 ms).
void WriteWav(const std::filesystem::path& path, std::uint32_t frames = 400);

}  // namespace brio::test
