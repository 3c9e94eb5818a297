#include "engine/core/timer_wrapper.h"

#include <utility>

#include "engine/core/timer.h"

namespace brio::core {

namespace {

misc::CWeakRef AliveRef(const CTimer* timer) { return timer ? misc::CWeakRef(*timer) : misc::CWeakRef(); }

}  // namespace

CTimerWrapper::CTimerWrapper(CTimer* timer, Hold hold)
    : m_Timer(timer), m_Alive(AliveRef(timer)), m_Owned(hold == Hold::Owned) {}

CTimerWrapper::CTimerWrapper(const CTimerWrapper& other)
    : CTimerWrapper(other.Get() ? const_cast<CTimerWrapper&>(other).Get()->Clone(nullptr) : nullptr) {}

CTimerWrapper& CTimerWrapper::operator=(const CTimerWrapper& other) {
    if (this != &other) {
        CTimerWrapper copy(other);
        std::swap(m_Timer, copy.m_Timer);
        std::swap(m_Alive, copy.m_Alive);
        std::swap(m_Owned, copy.m_Owned);
    }
    return *this;
}

CTimerWrapper::~CTimerWrapper() {
    if (m_Owned && m_Alive) m_Timer->Destroy();
}

}  // namespace brio::core
