// A sound streamed from its decoder: a ring of about half a second of decoded frames between one
// producer (the feeder thread, which decodes) and one consumer (the mixer, which copies). Neither side
// waits for the other: the ring's positions are atomics, and a restart is a request that the producer
// carries out (seeking the decoder to frame 0) and the consumer notices. Running dry is not the end:
// only the decoder says when the stream has ended.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/audio_decoder.h"

namespace brio::platform::audio {

class CAudioStream {
public:
    /// Seconds of decoded frames the ring holds.
    static constexpr double RingSeconds = 0.5;

    explicit CAudioStream(std::unique_ptr<IAudioDecoder> decoder);
    CAudioStream(const CAudioStream&) = delete;
    CAudioStream& operator=(const CAudioStream&) = delete;

    int GetSampleRate() const { return m_Rate; }
    std::uint64_t GetFrameCount() const { return m_FrameCount; }
    /// Bytes of decoded samples the stream keeps (ring and decoding buffer).
    std::size_t GetBufferedBytes() const;

    /// Producer: carries out a pending restart and decodes into the free part of the ring, one step of
    /// at most a few thousand frames. False when there was nothing to do (full or ended).
    bool Fill();

    /// Consumer: asks for the stream from frame 0; what the ring holds is dropped once the producer has
    /// sought.
    void RequestRestart();
    /// Consumer: up to frameCount frames (2 floats each). ended is set when the stream is over: the
    /// decoder reached its end and every frame was taken.
    std::size_t Read(float* out, std::size_t frameCount, bool& ended);

    /// The fault that ended the stream early, once; empty afterwards and when there was none. Any thread.
    std::string TakeError();

private:
    const std::unique_ptr<IAudioDecoder> m_Decoder;  // used by the producer only
    const int m_Rate;
    const std::uint64_t m_FrameCount;
    const std::size_t m_Capacity;  // frames
    std::vector<float> m_Ring;
    std::vector<float> m_Scratch;  // producer's decoding buffer

    std::atomic<std::uint64_t> m_Write{0};  // frames ever written; producer
    std::atomic<std::uint64_t> m_Read{0};   // frames ever read; consumer
    std::atomic<std::uint32_t> m_RestartRequest{0};
    std::atomic<std::uint32_t> m_RestartDone{0};
    std::atomic<std::uint64_t> m_FlushTo{0};     // m_Write when the last restart was carried out
    std::atomic<std::uint32_t> m_EndedEpoch{0};  // restart count + 1 of the run that reached its end
    std::uint32_t m_ProducerEpoch = 0;
    std::uint32_t m_ConsumerEpoch = 0;

    std::mutex m_ErrorMutex;
    std::string m_Error;
    bool m_ErrorReported = false;
};

}  // namespace brio::platform::audio
