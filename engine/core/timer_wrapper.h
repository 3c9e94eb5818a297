// A handle of one timer of the timer tree: the end of an owning handle gives the timer and its
// subtree back to their time manager; a borrowing one (a script's handle of a timer it did not
// make) never destroys it. A handle never reaches a timer destroyed elsewhere. Copies hold independent clones. Shared owners hold it through
// boost::shared_ptr<CTimerWrapper>, so the last of them to let go destroys the timer.
#pragma once

#include "engine/base/tracked_object.h"

namespace brio::core {

class CTimer;

class CTimerWrapper {
public:
    /// Owned: the wrapper's end destroys the timer. Borrowed: the timer stays its owner's.
    enum class Hold { Owned, Borrowed };

    /// Holds the timer (owning it unless borrowed); null makes an empty wrapper. Not explicit: a
    /// timer converts.
    CTimerWrapper(CTimer* timer = nullptr, Hold hold = Hold::Owned);
    /// Holds (and owns) a clone of the other's timer under the same parent (CTimer::Clone); empty
    /// stays empty.
    CTimerWrapper(const CTimerWrapper& other);
    CTimerWrapper& operator=(const CTimerWrapper& other);
    /// Destroys an owned timer still alive (CTimer::Destroy); the time manager must still be alive.
    ~CTimerWrapper();

    /// Null when empty or once the timer was destroyed elsewhere.
    CTimer* Get() { return m_Alive ? m_Timer : nullptr; }
    const CTimer* Get() const { return m_Alive ? m_Timer : nullptr; }

private:
    CTimer* m_Timer;
    misc::CWeakRef m_Alive;
    bool m_Owned;
};

}  // namespace brio::core
