// The pace of the game's loop on a pause the test controls: a wait takes one tick, ticks that come
// while nobody waits collapse into one, and every pause is one period.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "game/app/tick_thread.h"

namespace tarn {
namespace {

using namespace std::chrono_literals;

/// The tick thread's pause: it ends only when the test lets a tick through.
class TickGate {
public:
    void Pause(std::chrono::milliseconds pause) {
        std::unique_lock<std::mutex> lock(m_Mutex);
        m_Pauses.push_back(pause);
        m_Changed.notify_all();
        m_Changed.wait(lock, [this] { return m_Open || m_Allowed > 0; });
        if (m_Allowed > 0) --m_Allowed;
    }
    /// Lets n ticks through and waits until the thread stands in its next pause.
    void Let(int n) {
        std::unique_lock<std::mutex> lock(m_Mutex);
        const size_t target = m_Pauses.size() + n;
        m_Allowed += n;
        m_Changed.notify_all();
        m_Changed.wait(lock, [&] { return m_Pauses.size() >= target; });
    }
    /// Waits until the thread stands in its first pause.
    void WaitForFirst() {
        std::unique_lock<std::mutex> lock(m_Mutex);
        m_Changed.wait(lock, [this] { return !m_Pauses.empty(); });
    }
    /// Lets every tick through, so that the thread can stop.
    void Open() {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Open = true;
        m_Changed.notify_all();
    }
    std::vector<std::chrono::milliseconds> Pauses() {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Pauses;
    }

private:
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    std::vector<std::chrono::milliseconds> m_Pauses;
    int m_Allowed = 0;
    bool m_Open = false;
};

TEST(TickThreadTest, AWaitTakesOneTickAndTicksWithoutAWaiterCollapse) {
    TickGate gate;
    CTickThread tick;
    tick.SetSleep([&](std::chrono::milliseconds pause) { gate.Pause(pause); });
    tick.Start();
    gate.WaitForFirst();
    // No tick has come: the wait ends at its limit.
    EXPECT_FALSE(tick.Wait(10ms));
    gate.Let(1);
    EXPECT_TRUE(tick.Wait(60s));
    // Three ticks while nobody waits are one.
    gate.Let(3);
    EXPECT_TRUE(tick.Wait(60s));
    EXPECT_FALSE(tick.Wait(10ms));
    for (const auto pause : gate.Pauses()) EXPECT_EQ(pause, CTickThread::Period);
    gate.Open();
    tick.Stop();
    EXPECT_FALSE(tick.IsRunning());
}

}  // namespace
}  // namespace tarn
