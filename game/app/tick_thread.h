// The pace of the game's loop: a thread that wakes every 20 ms and signals an auto-reset event the
// main loop waits on. Ticks that come while nobody waits collapse into one, so the loop never
// catches up on lost time.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace tarn {

class CTickThread {
public:
    static constexpr std::chrono::milliseconds Period{20};
    using Sleep = std::function<void(std::chrono::milliseconds)>;

    CTickThread() = default;
    /// Stops the thread.
    ~CTickThread();
    CTickThread(const CTickThread&) = delete;
    CTickThread& operator=(const CTickThread&) = delete;

    /// Replaces the pause between two ticks (the tests' clock); before Start.
    void SetSleep(Sleep sleep) { m_Sleep = std::move(sleep); }
    /// Starts the thread; a running one stays.
    void Start();
    /// Clears the running flag and waits for the thread (at most one period).
    void Stop();
    bool IsRunning() const { return m_Thread.joinable(); }
    /// Waits for the next tick, at most limit; true when a tick came. Resets the event.
    bool Wait(std::chrono::milliseconds limit);

private:
    void Run();

    std::atomic<bool> m_Running{false};
    std::mutex m_Mutex;
    std::condition_variable m_Signal;
    bool m_Signalled = false;
    Sleep m_Sleep;
    std::thread m_Thread;
};

}  // namespace tarn
