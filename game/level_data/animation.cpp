#include "game/level_data/animation.h"

#include <algorithm>
#include <cmath>

namespace tarn {

CAnimation::CAnimation(const CAnimation& other) : m_Behavior(other.m_Behavior) {
    for (const auto& state : other.m_KeyStates) m_KeyStates.push_back(state->Clone());
    RebuildSegments();
}

CAnimation& CAnimation::operator=(const CAnimation& other) {
    if (this == &other) return *this;
    KeyStates copies;
    for (const auto& state : other.m_KeyStates) copies.push_back(state->Clone());
    m_KeyStates = std::move(copies);
    m_Behavior = other.m_Behavior;
    RebuildSegments();
    return *this;
}

bool CAnimation::AddKeyState(std::unique_ptr<CAnimatedObjectState> state) {
    if (!state) return false;
    const float time = state->GetTime();
    auto at = std::find_if(m_KeyStates.begin(), m_KeyStates.end(),
                           [time](const auto& s) { return s->GetTime() > time; });
    m_KeyStates.insert(at, std::move(state));
    RebuildSegments();
    return true;
}

bool CAnimation::RemoveKeyState(const CAnimatedObjectState* state) {
    auto it = std::find_if(m_KeyStates.begin(), m_KeyStates.end(),
                           [state](const auto& s) { return s.get() == state; });
    if (!state || it == m_KeyStates.end()) return false;
    m_KeyStates.erase(it);
    RebuildSegments();
    return true;
}

void CAnimation::ClearKeyStates() {
    m_Segments.clear();
    m_KeyStates.clear();
    m_Scratch = SimpleAnimation();
}

void CAnimation::RebuildSegments() {
    m_Segments.clear();
    for (std::size_t i = 1; i < m_KeyStates.size(); ++i)
        m_Segments.push_back({m_KeyStates[i - 1].get(), m_KeyStates[i].get()});
}

CAnimatedObjectState* CAnimation::FindKeyState(float time) const {
    for (const auto& state : m_KeyStates)
        if (std::fabs(state->GetTime() - time) <= KeyTimeTolerance) return state.get();
    return nullptr;
}

const SimpleAnimation* CAnimation::FindSimpleAnimation(float time) const {
    for (const SimpleAnimation& segment : m_Segments)
        if (segment.from->GetTime() <= time && time < segment.to->GetTime()) return &segment;
    m_Scratch = SimpleAnimation();
    if (!m_KeyStates.empty())
        m_Scratch.from =
            time < m_KeyStates.front()->GetTime() ? m_KeyStates.front().get() : m_KeyStates.back().get();
    return &m_Scratch;
}

void CAnimation::EnableSimpleAnimation(const SimpleAnimation& segment) {
    if (segment.from) segment.from->SetBeginAnim(true);
}

void CAnimation::DisableSimpleAnimation(const SimpleAnimation& segment) {
    if (segment.from) segment.from->SetBeginAnim(false);
}

float CAnimation::GetPeriod() const {
    return m_KeyStates.empty() ? 0.0f : m_KeyStates.back()->GetTime();
}

float CAnimation::GetKeyTime(float clock) {
    const float period = GetPeriod();
    m_Direction = AnimationForward;
    if (period <= 0.0f) return 0.0f;
    switch (m_Behavior) {
        case AnimLoop: {
            // The period itself, in float seconds: no extra millisecond as with the clip library's integer
            // keys.
            const float r = std::fmod(clock, period);
            return r < 0.0f ? r + period : r;
        }
        case AnimPingPong: {
            float c = std::fmod(clock, 2 * period);
            if (c < 0.0f) c += 2 * period;
            if (c <= period) return c;
            m_Direction = AnimationBackward;
            return 2 * period - c;
        }
        case AnimInverse:
            m_Direction = AnimationBackward;
            return period - std::clamp(clock, 0.0f, period);
        default:
            return std::clamp(clock, 0.0f, period);
    }
}

void CAnimation::SetBehavior(int behavior) {
    if (behavior >= AnimOne && behavior <= AnimInverse) m_Behavior = behavior;
}

}  // namespace tarn
