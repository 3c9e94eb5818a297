#include "game/app/tick_thread.h"

namespace tarn {

CTickThread::~CTickThread() {
    Stop();
}

void CTickThread::Start() {
    if (m_Thread.joinable()) return;
    m_Running = true;
    m_Thread = std::thread([this] { Run(); });
}

void CTickThread::Stop() {
    m_Running = false;
    if (m_Thread.joinable()) m_Thread.join();
}

bool CTickThread::Wait(std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> lock(m_Mutex);
    const bool ticked = m_Signal.wait_for(lock, limit, [this] { return m_Signalled; });
    m_Signalled = false;
    return ticked;
}

void CTickThread::Run() {
    // Each sleep ends at the next step of 20 ms from the start, so the overshoot of one sleep does not
    // add up into a slower pace; after a stall (more than a period late) the steps start afresh.
    auto next = std::chrono::steady_clock::now() + Period;
    while (m_Running) {
        if (m_Sleep) {
            m_Sleep(Period);
        } else {
            std::this_thread::sleep_until(next);
            next += Period;
            if (const auto now = std::chrono::steady_clock::now(); next < now) next = now + Period;
        }
        if (!m_Running) break;
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Signalled = true;
        }
        m_Signal.notify_one();
    }
}

}  // namespace tarn
