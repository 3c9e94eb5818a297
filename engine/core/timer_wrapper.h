// An owning handle of one timer of the timer tree: the handle's end gives the timer and its subtree
// back to their time manager. Copies hold independent clones. Shared owners hold it through
// boost::shared_ptr<CTimerWrapper>, so the last of them to let go destroys the timer.
#pragma once

namespace brio::core {

class CTimer;

class CTimerWrapper {
public:
    /// Holds and owns the timer; null makes an empty wrapper. Not explicit: a timer converts.
    CTimerWrapper(CTimer* timer = nullptr) : m_Timer(timer) {}
    /// Holds a clone of the other's timer under the same parent (CTimer::Clone); empty stays empty.
    CTimerWrapper(const CTimerWrapper& other);
    CTimerWrapper& operator=(const CTimerWrapper& other);
    /// Destroys the held timer (CTimer::Destroy); the time manager must still be alive.
    ~CTimerWrapper();

    /// Null when empty.
    CTimer* Get() { return m_Timer; }
    const CTimer* Get() const { return m_Timer; }

private:
    CTimer* m_Timer;
};

}  // namespace brio::core
