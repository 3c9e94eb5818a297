// What a network client widget shares with its worker thread: the state and progress the worker
// writes, the abort, busy, paused and changed flags, and the thread itself. The HTTP and SMTP clients
// each hold one; their widget update announces changes to the parent through Announce.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

namespace brio::gui {

class CWidget;

class CTransferWorker {
public:
    CTransferWorker() = default;
    CTransferWorker(const CTransferWorker&) = delete;
    CTransferWorker& operator=(const CTransferWorker&) = delete;
    /// Aborts and joins; owners abort in their own destructor first, so no job outlives them.
    ~CTransferWorker();

    /// Claims the worker for a new transfer: busy and changed set, abort and paused cleared, progress
    /// 0 and the first state. False, with a log line naming the caller, while a transfer runs.
    bool Begin(const char* caller);
    /// Runs the job on a new thread (background) or at once on the calling thread; busy is cleared
    /// when it returns. Only after a successful Begin.
    void Run(std::function<void()> job, bool background);
    /// Ends a claimed transfer that never ran (refused input) in the given state.
    void Refuse(int state);

    /// Asks the transfer to stop and returns once its job has ended; at once when none runs.
    void Abort();
    /// Holds back (true) or lets through the announcements; the transfer goes on.
    void Pause(bool paused) { m_Paused = paused; }
    /// Called from the client's widget update: "changed" to the parent when a change is pending and
    /// the client is neither paused nor without a parent.
    void Announce(CWidget& client);

    int GetState() const { return m_State; }
    /// True from a successful Begin until its job has returned.
    bool IsBusy() const { return m_Busy; }
    bool IsPaused() const { return m_Paused; }
    float GetProgress() const { return m_Progress; }
    bool IsAborted() const { return m_Abort; }
    /// The abort flag itself, for layers that poll it while they wait.
    const std::atomic<bool>& GetAbortFlag() const { return m_Abort; }

    // The worker's side; each sets the changed flag.
    void SetState(int state);
    /// Limited to 0..1.
    void SetProgress(float progress);

private:
    void Join();

    std::atomic<int> m_State{0};
    std::atomic<float> m_Progress{0.0f};
    std::atomic<bool> m_Abort{false};
    std::atomic<bool> m_Busy{false};
    std::atomic<bool> m_Paused{false};
    std::atomic<bool> m_Changed{false};
    std::mutex m_ThreadMutex;
    std::thread m_Thread;
};

}  // namespace brio::gui
