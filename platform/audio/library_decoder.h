// The part the decoders over codec libraries (Vorbis, MPEG audio) share: the source they read, the
// format found when the file was opened, the end of decoding, and the open-or-refuse factory.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "platform/audio/audio_decoder.h"

namespace brio::platform::audio {

class CLibraryDecoder : public IAudioDecoder {
public:
    int GetSampleRate() const override { return m_Rate; }
    int GetChannelCount() const override { return m_Channels; }
    std::uint64_t GetFrameCount() const override { return m_Frames; }

protected:
    explicit CLibraryDecoder(std::unique_ptr<CAudioSource> source) : m_Source(std::move(source)) {}

    /// Frame index of out as a stereo pair; a value that is not finite becomes 0.
    static void PutFrame(float* out, std::size_t index, float left, float right) {
        out[index * 2] = std::isfinite(left) ? left : 0.0f;
        out[index * 2 + 1] = std::isfinite(right) ? right : 0.0f;
    }

    std::unique_ptr<CAudioSource> m_Source;
    bool m_Ended = false;
    int m_Rate = 0;
    int m_Channels = 0;
    std::uint64_t m_Frames = 0;
};

/// A Decoder (with bool Open(std::string& error)) over the source; null, with the reason, when it fails.
template <class Decoder>
std::unique_ptr<IAudioDecoder> OpenLibraryDecoder(std::unique_ptr<CAudioSource> source, std::string& error) {
    if (!source) return nullptr;
    auto decoder = std::make_unique<Decoder>(std::move(source));
    if (!decoder->Open(error)) return nullptr;
    error.clear();
    return decoder;
}

}  // namespace brio::platform::audio
