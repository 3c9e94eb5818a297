// What the audio manager asks of a sound output: streams made from a file (decoded while they play, the
// file open until the stream is freed) or from file data in memory (decoded whole), each a channel with its
// own frequency, volume and pan that plays, pauses and stops. Handles are 32-bit, 0 for none; every call on
// an unknown handle does nothing and returns 0 or false. The engine uses this interface only;
// CreateSdlAudioDevice (sdl_audio_device.h) gives the real one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace brio::platform::audio {

using AudioHandle = std::uint32_t;

/// IsActive results.
constexpr int ChannelStopped = 0;
constexpr int ChannelPlaying = 1;
constexpr int ChannelPaused = 3;

/// Attribute limits of a channel.
constexpr int MaxChannelVolume = 100;
constexpr int MaxChannelPan = 100;

class IAudioDevice {
public:
    virtual ~IAudioDevice() = default;

    /// A stream that decodes the file (a system file name) as it plays; 0 on failure (see GetLastError).
    virtual AudioHandle CreateStreamFromFile(const std::wstring& path) = 0;
    /// A stream over file data in memory; the device may keep the data alive. 0 on failure.
    virtual AudioHandle CreateStreamFromMemory(std::shared_ptr<const std::vector<std::uint8_t>> data) = 0;
    /// Why the last stream could not be made; empty when the last one was made.
    virtual std::string GetLastError() const = 0;
    /// Releases the stream (closing its file); it stops first.
    virtual void StreamFree(AudioHandle stream) = 0;
    /// Why the channel's sound ended before the end of its data (a damaged file), once; empty otherwise.
    virtual std::string TakeChannelError(AudioHandle /*channel*/) { return std::string(); }
    /// Bytes of decoded samples the channel holds: what a stream decodes ahead, or the whole sound.
    virtual std::size_t GetDecodedBytes(AudioHandle /*channel*/) const { return 0; }

    /// The stream's own sample rate in Hz; 0 for an unknown handle.
    virtual int GetSampleRate(AudioHandle channel) const = 0;
    /// Length and playback position in seconds.
    virtual double GetLength(AudioHandle channel) const = 0;
    virtual double GetPosition(AudioHandle channel) const = 0;

    /// The playback frequency in Hz (the sample rate until it is set).
    virtual int GetFrequency(AudioHandle channel) const = 0;
    /// Frequency in Hz (the playback rate), volume 0..100 and pan -100 (left)..100 (right); out-of-range
    /// values are clamped.
    virtual void SetAttributes(AudioHandle channel, int frequency, int volume, int pan) = 0;

    /// Starts playback; restart plays from the beginning, otherwise a paused channel resumes where it was.
    virtual bool Play(AudioHandle channel, bool restart) = 0;
    virtual bool Pause(AudioHandle channel) = 0;
    virtual bool Stop(AudioHandle channel) = 0;
    /// ChannelPlaying while it plays; ChannelPaused; ChannelStopped when stopped, ended or unknown.
    virtual int IsActive(AudioHandle channel) const = 0;
};

}  // namespace brio::platform::audio
