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
    while (m_Running) {
        if (m_Sleep)
            m_Sleep(Period);
        else
            std::this_thread::sleep_for(Period);
        if (!m_Running) break;
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Signalled = true;
        }
        m_Signal.notify_one();
    }
}

}  // namespace tarn
