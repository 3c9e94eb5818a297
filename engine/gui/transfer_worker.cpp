#include "engine/gui/transfer_worker.h"

#include <algorithm>
#include <chrono>

#include "engine/core/log.h"
#include "engine/gui/widget.h"

namespace brio::gui {

namespace {

// StateConnecting of both clients.
constexpr int FirstState = 0;
// How often Abort looks whether the job has ended.
constexpr auto AbortPoll = std::chrono::milliseconds(10);

}  // namespace

CTransferWorker::~CTransferWorker() {
    Abort();
}

bool CTransferWorker::Begin(const char* caller) {
    if (m_Busy.exchange(true)) {
        GetLog().LogFormat(core::Warning, "%s: a transfer is running; the new one is refused", caller);
        return false;
    }
    m_Abort = false;
    m_Paused = false;
    m_Progress = 0.0f;
    m_State = FirstState;
    m_Changed = true;
    return true;
}

void CTransferWorker::Run(std::function<void()> job, bool background) {
    if (!background) {
        job();
        m_Busy = false;
        return;
    }
    std::lock_guard<std::mutex> lock(m_ThreadMutex);
    Join();  // the previous job has ended already: busy was clear
    m_Thread = std::thread([this, job = std::move(job)] {
        job();
        m_Busy = false;
    });
}

void CTransferWorker::Refuse(int state) {
    SetState(state);
    m_Busy = false;
}

void CTransferWorker::Abort() {
    m_Abort = true;
    while (m_Busy) std::this_thread::sleep_for(AbortPoll);
    std::lock_guard<std::mutex> lock(m_ThreadMutex);
    Join();
}

void CTransferWorker::Announce(CWidget& client) {
    CBaseWidget* parent = client.GetParent();
    // Taking the flag before the call keeps a change the worker makes meanwhile for the next update.
    if (!m_Paused && parent && m_Changed.exchange(false)) parent->OnChildAction(L"changed", &client);
}

void CTransferWorker::SetState(int state) {
    m_State = state;
    m_Changed = true;
}

void CTransferWorker::SetProgress(float progress) {
    m_Progress = std::clamp(progress, 0.0f, 1.0f);
    m_Changed = true;
}

void CTransferWorker::Join() {
    if (m_Thread.joinable()) m_Thread.join();
}

}  // namespace brio::gui
