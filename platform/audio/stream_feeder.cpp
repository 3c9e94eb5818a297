#include "platform/audio/stream_feeder.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace brio::platform::audio {

namespace {

/// Sleep between passes: a small part of a ring's half second.
constexpr std::chrono::milliseconds kPassInterval(10);

}  // namespace

CStreamFeeder::CStreamFeeder() : m_Thread(&CStreamFeeder::Run, this) {}

CStreamFeeder::~CStreamFeeder() {
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Stop = true;
    }
    m_Wake.notify_all();
    m_Thread.join();
}

void CStreamFeeder::Add(std::shared_ptr<CAudioStream> stream) {
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Streams.push_back(std::move(stream));
        m_Woken = true;
    }
    m_Wake.notify_all();
}

void CStreamFeeder::Remove(const CAudioStream* stream) {
    std::shared_ptr<CAudioStream> last;  // released outside the lock
    std::lock_guard<std::mutex> lock(m_Mutex);
    auto found = std::find_if(m_Streams.begin(), m_Streams.end(),
                              [stream](const std::shared_ptr<CAudioStream>& s) { return s.get() == stream; });
    if (found == m_Streams.end()) return;
    last = std::move(*found);
    m_Streams.erase(found);
}

void CStreamFeeder::Wake() {
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Woken = true;
    }
    m_Wake.notify_all();
}

void CStreamFeeder::Run() {
    std::unique_lock<std::mutex> lock(m_Mutex);
    while (!m_Stop) {
        m_Woken = false;
        // One step per stream per round, so one stream does not starve the others, and the lock is
        // let go between rounds, so Add, Remove and Wake wait one step at most.
        bool worked = false;
        for (const auto& stream : m_Streams) worked = stream->Fill() || worked;
        if (worked) {
            lock.unlock();
            std::this_thread::yield();
            lock.lock();
            continue;
        }
        const auto woken = [this] { return m_Stop || m_Woken; };
        if (m_Streams.empty())
            m_Wake.wait(lock, woken);
        else
            m_Wake.wait_for(lock, kPassInterval, woken);
    }
}

}  // namespace brio::platform::audio
