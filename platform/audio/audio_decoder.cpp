#include "platform/audio/audio_decoder.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>


namespace brio::platform::audio {

namespace {

/// Frames read per step when a whole sound is decoded.
constexpr std::size_t kDecodeChunkFrames = 4096;

bool IsMpegFrameHeader(const std::uint8_t* b) {
    return b[0] == 0xFF && (b[1] & 0xE0) == 0xE0 && ((b[1] >> 3) & 3) != 1 && ((b[1] >> 1) & 3) != 0 &&
           (b[2] >> 4) != 15 && ((b[2] >> 2) & 3) != 3;
}

}  // namespace

bool CheckSampleRate(long rate, std::string& error) {
    if (rate >= MinSampleRate && rate <= MaxSampleRate) return true;
    error = "Unsupported sample rate " + std::to_string(rate) + " Hz";
    return false;
}

bool CheckAudioFormat(int rate, int channels, std::uint64_t frames, std::int64_t sourceBytes,
                      std::string& error) {
    if (!CheckSampleRate(rate, error)) return false;
    if (channels < 1 || channels > MaxChannels) {
        error = "Unsupported channel count " + std::to_string(channels);
        return false;
    }
    if (frames == 0) {
        error = "The sound holds no frames";
        return false;
    }
    if (sourceBytes <= 0 || frames / MaxFramesPerByte > static_cast<std::uint64_t>(sourceBytes)) {
        error = "The sound claims more frames than its file can hold";
        return false;
    }
    return true;
}

std::unique_ptr<IAudioDecoder> CreateAudioDecoder(std::unique_ptr<CAudioSource> source, std::string& error) {
    std::uint8_t head[12] = {};
    const std::size_t count = source->Read(head, sizeof(head));
    if (!source->Seek(0, SEEK_SET)) {
        error = "Cannot read the sound data";
        return nullptr;
    }
    if (count >= 12 && std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0)
        return CreateWavDecoder(std::move(source), error);
    if (count >= 4 && std::memcmp(head, "OggS", 4) == 0) return CreateVorbisDecoder(std::move(source), error);
    if ((count >= 3 && std::memcmp(head, "ID3", 3) == 0) || (count >= 4 && IsMpegFrameHeader(head)))
        return CreateMp3Decoder(std::move(source), error);
    error = count == 0 ? "The sound file is empty"
                       : "Unsupported sound format: WAV, Ogg Vorbis and MP3 data are decoded";
    return nullptr;
}

std::shared_ptr<const Sample> DecodeWhole(IAudioDecoder& decoder, std::string& error, std::string& warning) {
    warning.clear();
    auto sample = std::make_shared<Sample>();
    sample->rate = decoder.GetSampleRate();
    sample->channels = decoder.GetChannelCount();
    // The claimed length only hints: the vector grows with what is really decoded.
    const std::uint64_t hint =
        std::min<std::uint64_t>(decoder.GetFrameCount(), static_cast<std::uint64_t>(sample->rate) * 60);
    sample->frames.reserve(static_cast<std::size_t>(hint) * 2);
    for (;;) {
        const std::size_t have = sample->frames.size();
        sample->frames.resize(have + kDecodeChunkFrames * 2);
        const std::size_t count = decoder.Read(sample->frames.data() + have, kDecodeChunkFrames);
        sample->frames.resize(have + count * 2);
        if (count < kDecodeChunkFrames) break;
    }
    warning = decoder.GetError();
    if (sample->frames.empty()) {
        error = warning.empty() ? "The sound holds no frames" : warning;
        warning.clear();
        return nullptr;
    }
    sample->frames.shrink_to_fit();
    error.clear();
    return sample;
}

}  // namespace brio::platform::audio
