// Sound decoders: Ogg Vorbis (libvorbisfile), MPEG audio (libmpg123) and WAV, each read from a
// CAudioSource as interleaved stereo float frames at the file's own rate. CreateAudioDecoder picks the
// decoder by the data's first bytes. A decoder is used by one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/audio_source.h"
#include "platform/audio/mixer.h"

namespace brio::platform::audio {

/// Formats a decoder accepts; a header outside them is refused before anything is sized from it.
constexpr int MinSampleRate = 1000;
constexpr int MaxSampleRate = 96000;
constexpr int MaxChannels = 2;
/// No codec packs more frames than this into one byte: a longer claimed length lies.
constexpr std::uint64_t MaxFramesPerByte = 4096;

class IAudioDecoder {
public:
    virtual ~IAudioDecoder() = default;

    virtual int GetSampleRate() const = 0;
    /// Channels of the file (1 or 2); Read gives stereo either way.
    virtual int GetChannelCount() const = 0;
    /// Length in frames, as the file tells it.
    virtual std::uint64_t GetFrameCount() const = 0;
    /// Up to frameCount frames into out (2 floats each, finite); fewer only at the end of the data or
    /// when a fault ends decoding early (GetError then says what).
    virtual std::size_t Read(float* out, std::size_t frameCount) = 0;
    /// Back to frame 0; false (with GetError) when the data cannot be read again.
    virtual bool Rewind() = 0;
    /// Why decoding ended before the end of the data; empty otherwise.
    const std::string& GetError() const { return m_Error; }

protected:
    std::string m_Error;
};

/// Each takes the source; null, with the reason in error, when the data is not of its format.
std::unique_ptr<IAudioDecoder> CreateVorbisDecoder(std::unique_ptr<CAudioSource> source, std::string& error);
std::unique_ptr<IAudioDecoder> CreateMp3Decoder(std::unique_ptr<CAudioSource> source, std::string& error);
std::unique_ptr<IAudioDecoder> CreateWavDecoder(std::unique_ptr<CAudioSource> source, std::string& error);

/// "RIFF"/"WAVE", "OggS", an "ID3" tag or an MPEG audio frame header choose the decoder; any other
/// data is refused.
std::unique_ptr<IAudioDecoder> CreateAudioDecoder(std::unique_ptr<CAudioSource> source, std::string& error);

/// Refuses a rate outside MinSampleRate..MaxSampleRate (taken wide, before it is narrowed to an int).
bool CheckSampleRate(long rate, std::string& error);
/// Checks what a header claims against the limits above; sourceBytes bounds the length.
bool CheckAudioFormat(int rate, int channels, std::uint64_t frames, std::int64_t sourceBytes,
                      std::string& error);

/// Decodes to the end (or to the decoder's early end) into one sample; null, with the reason, when no
/// frame results. warning gets the decoder's error when it ended early.
std::shared_ptr<const Sample> DecodeWhole(IAudioDecoder& decoder, std::string& error, std::string& warning);

}  // namespace brio::platform::audio
