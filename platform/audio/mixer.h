// The software mixer under the SDL sound output: channels that play either a decoded sample in memory
// or a stream decoded ahead by another thread, each with its own frequency (resampled linearly), volume
// and pan, summed into interleaved stereo float frames. Every call locks, so the audio thread's Mix and
// the main thread's channel calls may run at the same time; Mix never decodes and never waits for a
// stream's producer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/audio_device.h"

namespace brio::platform::audio {

class CAudioStream;

/// Decoded sound: interleaved stereo frames at its own rate.
struct Sample {
    int rate = 0;
    int channels = 2;           // of the file it was decoded from
    std::vector<float> frames;  // left, right, left, right, ...
    std::size_t GetFrameCount() const { return frames.size() / 2; }
};

class CMixer {
public:
    /// outputRate: frames per second of what Mix produces.
    explicit CMixer(int outputRate);

    /// A new stopped channel on the sample; 0 for an empty sample.
    AudioHandle AddChannel(std::shared_ptr<const Sample> sample);
    /// A new stopped channel that plays the stream (its one consumer from now on); 0 for none.
    AudioHandle AddStreamChannel(std::shared_ptr<CAudioStream> stream);
    void RemoveChannel(AudioHandle channel);

    int GetSampleRate(AudioHandle channel) const;
    double GetLength(AudioHandle channel) const;
    /// Seconds played: frames handed to the output, not frames decoded ahead.
    double GetPosition(AudioHandle channel) const;
    int GetFrequency(AudioHandle channel) const;
    /// Bytes of the decoded sample a channel plays (0 for a stream channel: its stream knows).
    std::size_t GetDecodedBytes(AudioHandle channel) const;
    /// frequency 0 plays at the sample's rate; volume 0..100; pan -100..100 (clamped).
    void SetAttributes(AudioHandle channel, int frequency, int volume, int pan);
    /// restart plays from frame 0 (a stream is asked to seek); otherwise it goes on where it was.
    bool Play(AudioHandle channel, bool restart);
    bool Pause(AudioHandle channel);
    bool Stop(AudioHandle channel);
    int IsActive(AudioHandle channel) const;

    /// Adds frameCount stereo frames of every playing channel to out, then clips out to -1..1 (a value
    /// that is not finite becomes 0). A channel that reaches the end of its sound stops; a stream that
    /// has nothing decoded yet is silent for this call and keeps playing.
    void Mix(float* out, std::size_t frameCount);

private:
    /// Where a stream channel stands: the two frames it interpolates between and frames read ahead.
    struct StreamCursor {
        std::vector<float> buffer;
        std::size_t next = 0;
        std::size_t count = 0;
        float a[2] = {0.0f, 0.0f};
        float b[2] = {0.0f, 0.0f};
        std::int64_t index = -2;  // frame number of a; two steps fill a and b
        double phase = 2.0;
        bool tail = false;        // b repeats the last frame
        std::uint64_t taken = 0;  // frames read from the stream since the last restart
    };
    enum class Step { Moved, Dry, End };

    struct Channel {
        std::shared_ptr<const Sample> sample;
        std::shared_ptr<CAudioStream> stream;
        StreamCursor cursor;
        double position = 0.0;  // in sample frames (sample channels)
        int rate = 0;
        double length = 0.0;  // seconds
        int frequency = 0;
        int volume = MaxChannelVolume;
        int pan = 0;
        int state = ChannelStopped;
    };
    AudioHandle Insert(Channel channel);
    Channel* Find(AudioHandle channel);
    const Channel* Find(AudioHandle channel) const;
    void MixSample(Channel& c, float* out, std::size_t frameCount, float left, float right);
    void MixStream(Channel& c, float* out, std::size_t frameCount, float left, float right);
    static Step Advance(Channel& c);

    const int m_OutputRate;
    mutable std::mutex m_Mutex;
    std::map<AudioHandle, Channel> m_Channels;
    AudioHandle m_NextHandle = 1;
};

}  // namespace brio::platform::audio
