// The thread that keeps streamed sounds decoded ahead: it fills every registered stream's ring, then
// sleeps until woken or for a few milliseconds. Streams are added and removed from any thread; Remove
// returns once the feeder no longer touches the stream.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/audio/audio_stream.h"

namespace brio::platform::audio {

class CStreamFeeder {
public:
    CStreamFeeder();
    ~CStreamFeeder();  // stops and joins the thread
    CStreamFeeder(const CStreamFeeder&) = delete;
    CStreamFeeder& operator=(const CStreamFeeder&) = delete;

    void Add(std::shared_ptr<CAudioStream> stream);
    void Remove(const CAudioStream* stream);
    /// A stream needs decoding now (a restart or a start).
    void Wake();

private:
    void Run();

    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    std::vector<std::shared_ptr<CAudioStream>> m_Streams;
    bool m_Stop = false;
    bool m_Woken = false;
    std::thread m_Thread;
};

}  // namespace brio::platform::audio
