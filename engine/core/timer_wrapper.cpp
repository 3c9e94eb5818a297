#include "engine/core/timer_wrapper.h"

#include <utility>

#include "engine/core/timer.h"

namespace brio::core {

CTimerWrapper::CTimerWrapper(const CTimerWrapper& other)
    : m_Timer(other.m_Timer ? other.m_Timer->Clone(nullptr) : nullptr) {}

CTimerWrapper& CTimerWrapper::operator=(const CTimerWrapper& other) {
    if (this != &other) {
        CTimerWrapper copy(other);
        std::swap(m_Timer, copy.m_Timer);
    }
    return *this;
}

CTimerWrapper::~CTimerWrapper() {
    if (m_Timer) m_Timer->Destroy();
}

}  // namespace brio::core
