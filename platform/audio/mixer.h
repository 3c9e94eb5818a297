// The software mixer under the SDL sound output: decoded samples played on channels, each with its own
// frequency (resampled linearly), volume and pan, summed into interleaved stereo float frames. Every
// call locks, so the audio thread's Mix and the main thread's channel calls may run at the same time.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/audio_device.h"

namespace brio::platform::audio {

/// Decoded sound: interleaved stereo frames at its own rate.
struct Sample {
    int rate = 0;
    std::vector<float> frames;  // left, right, left, right, ...
    std::size_t GetFrameCount() const { return frames.size() / 2; }
};

class CMixer {
public:
    /// outputRate: frames per second of what Mix produces.
    explicit CMixer(int outputRate);

    /// A new stopped channel on the sample; 0 for an empty sample.
    AudioHandle AddChannel(std::shared_ptr<const Sample> sample);
    void RemoveChannel(AudioHandle channel);

    int GetSampleRate(AudioHandle channel) const;
    double GetLength(AudioHandle channel) const;
    double GetPosition(AudioHandle channel) const;
    int GetFrequency(AudioHandle channel) const;
    /// frequency 0 plays at the sample's rate; volume 0..100; pan -100..100 (clamped).
    void SetAttributes(AudioHandle channel, int frequency, int volume, int pan);
    bool Play(AudioHandle channel, bool restart);
    bool Pause(AudioHandle channel);
    bool Stop(AudioHandle channel);
    int IsActive(AudioHandle channel) const;

    /// Adds frameCount stereo frames of every playing channel to out (clipped to -1..1); a channel
    /// that reaches the end of its sample stops.
    void Mix(float* out, std::size_t frameCount);

private:
    struct Channel {
        std::shared_ptr<const Sample> sample;
        double position = 0.0;  // in sample frames
        int frequency = 0;
        int volume = MaxChannelVolume;
        int pan = 0;
        int state = ChannelStopped;
    };
    Channel* Find(AudioHandle channel);
    const Channel* Find(AudioHandle channel) const;

    const int m_OutputRate;
    mutable std::mutex m_Mutex;
    std::map<AudioHandle, Channel> m_Channels;
    AudioHandle m_NextHandle = 1;
};

}  // namespace brio::platform::audio
