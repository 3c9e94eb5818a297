// Key-state animation: a time-ordered list of key states and an own timer as the clock. The clock's
// time becomes a key time by the animation type and direction; the two keys around it are blended
// (InterpolateState) into the current state, which the object then applies (ApplyState).
//
//   object.InsertKeyState(0, true, a, false);
//   object.InsertKeyState(1000, false, b, false);
//   object.SetAnimationType(object.AnimationTypeLoop);
//   object.Play();
//   ... each frame: object.UpdateState();
#pragma once

#include <algorithm>
#include <cstdint>
#include <list>
#include <string>

#include "engine/core/timer.h"
#include "engine/base/vector.h"

namespace brio::misc::anim {

/// The parent of animation clocks made without one: the application's root timer, or a process-wide
/// fallback time manager's root when no application runs (tools and tests).
core::CTimer* GetAnimationRootTimer();

template <typename TState>
class CAnimatedObject {
public:
    struct KeyState {
        /// Milliseconds.
        int Time = 0;
        bool Interpolate = false;
        TState State;
    };
    using KeyStateList = std::list<KeyState>;

    enum AnimationTypes : int { AnimationTypeOnce = 0, AnimationTypeLoop = 1, AnimationTypePingPong = 2 };
    enum AnimationDirections : int { AnimationDirectionForward = 0, AnimationDirectionBackward = 1 };

    /// The clock is a new anonymous timer under parent (GetAnimationRootTimer when null), at 0, paused.
    explicit CAnimatedObject(core::CTimer* parent = nullptr);
    /// Copies keys, type, direction, current key time and state; the clock is a clone of the source's.
    CAnimatedObject(const CAnimatedObject& other);
    CAnimatedObject& operator=(const CAnimatedObject&) = delete;
    virtual ~CAnimatedObject();

    /// Blends the from key's state into the to key's by coefficient into out.
    virtual void InterpolateState(float coef, TState& out) = 0;
    virtual void ApplyState(const TState& state) = 0;

    /// The key time for the clock's present time.
    int GetTime() const;
    /// The last key's time, doubled for ping-pong; 0 without keys.
    int GetPeriodTime() const;
    /// Sets the clock (nothing without keys); with apply the state at GetTime is shown.
    void SetTime(int time, bool apply);
    /// Re-evaluates when GetTime differs from the current key time.
    void UpdateState();
    /// Evaluates and applies the state at the key time.
    void SetKeyTime(int keyTime);
    int GetCurrentKeyTime() const { return m_CurrentKeyTime; }

    /// False when a key with exactly that time exists; keys stay in ascending time.
    bool InsertKeyState(int time, bool interpolate, const TState& state, bool apply);
    /// Appends without ordering (file order when loading).
    void AppendKeyState(const KeyState& key) { m_Keys.push_back(key); }
    /// False when the key is not one of this object's.
    bool DeleteKeyState(const KeyState* key, bool apply);
    /// Removes every key; the clock stands paused at 0.
    void ClearKeyStates();
    KeyState* FindKeyState(int time);
    const KeyStateList& GetKeyStates() const { return m_Keys; }
    KeyStateList& GetKeyStates() { return m_Keys; }
    unsigned int EnumKeyStates() const { return static_cast<unsigned int>(m_Keys.size()); }

    void Play();
    void Pause();
    void Stop();

    /// Ignored above AnimationTypePingPong.
    void SetAnimationType(int type);
    int GetAnimationType() const { return m_Type; }
    /// Ignored above AnimationDirectionBackward.
    void SetAnimationDirection(int direction);
    int GetAnimationDirection() const { return m_Direction; }

    core::CTimer* GetTimer() const { return m_Timer; }
    const TState& GetCurrentState() const { return m_CurrentState; }

protected:
    const KeyState* GetFromKey() const { return m_From; }
    const KeyState* GetToKey() const { return m_To; }

private:
    KeyStateList m_Keys;
    int m_Type = AnimationTypeOnce;
    int m_Direction = AnimationDirectionForward;
    int m_CurrentKeyTime = 0;
    const KeyState* m_From = nullptr;
    const KeyState* m_To = nullptr;
    TState m_CurrentState;
    core::CTimer* m_Timer = nullptr;
};

template <typename TState>
CAnimatedObject<TState>::CAnimatedObject(core::CTimer* parent) {
    if (!parent) parent = GetAnimationRootTimer();
    m_Timer = parent->AttachTimer(std::wstring());
    m_Timer->SetTime(0.0f);
    m_Timer->Pause(true);
}

template <typename TState>
CAnimatedObject<TState>::CAnimatedObject(const CAnimatedObject& other)
    : m_Keys(other.m_Keys),
      m_Type(other.m_Type),
      m_Direction(other.m_Direction),
      m_CurrentKeyTime(other.m_CurrentKeyTime),
      m_CurrentState(other.m_CurrentState),
      m_Timer(other.m_Timer->Clone()) {}

template <typename TState>
CAnimatedObject<TState>::~CAnimatedObject() {
    m_Keys.clear();
    m_Timer->Destroy();
}

template <typename TState>
int CAnimatedObject<TState>::GetTime() const {
    if (m_Keys.empty()) return 0;
    const std::int64_t a = m_Keys.back().Time;
    if (a == 0) return 0;
    const std::int64_t t = TruncateToInt(m_Timer->GetTime());
    const bool backward = m_Direction != AnimationDirectionForward;
    std::int64_t r = 0;
    switch (m_Type) {
        case AnimationTypeOnce:
            r = std::clamp(t, std::min<std::int64_t>(0, a), std::max<std::int64_t>(0, a));
            if (backward) r = a - r;
            break;
        case AnimationTypeLoop:
            if (a + 1 == 0) return 0;  // a period of 0 ms
            r = t % (a + 1);
            if (backward) r = a - r;
            break;
        case AnimationTypePingPong: {
            const std::int64_t c = t % (2 * a);
            if (!backward)
                r = c <= a ? c : 2 * a - c;
            else
                r = c <= a ? a - c : c - a;
            break;
        }
        default:
            return 0;
    }
    return static_cast<int>(r);
}

template <typename TState>
int CAnimatedObject<TState>::GetPeriodTime() const {
    if (m_Keys.empty()) return 0;
    const int a = m_Keys.back().Time;
    return m_Type == AnimationTypePingPong ? a * 2 : a;
}

template <typename TState>
void CAnimatedObject<TState>::SetTime(int time, bool apply) {
    if (m_Keys.empty()) return;
    m_Timer->SetTime(static_cast<float>(time));
    if (apply) SetKeyTime(GetTime());
}

template <typename TState>
void CAnimatedObject<TState>::UpdateState() {
    const int t = GetTime();
    if (t != m_CurrentKeyTime) SetKeyTime(t);
}

template <typename TState>
void CAnimatedObject<TState>::SetKeyTime(int keyTime) {
    m_CurrentKeyTime = keyTime;
    m_From = m_To = nullptr;
    if (m_Keys.empty()) return;
    auto to = std::find_if(m_Keys.begin(), m_Keys.end(),
                           [keyTime](const KeyState& k) { return k.Time >= keyTime; });
    if (to == m_Keys.end()) {
        m_From = &m_Keys.back();
    } else {
        m_To = &*to;
        // A key reached exactly shows itself, so a step key's successor appears at its own time and
        // the last key of a clamped animation is shown.
        m_From = (to == m_Keys.begin() || to->Time == keyTime) ? m_To : &*std::prev(to);
    }
    m_CurrentState = m_From->State;
    if (m_To && m_From->Interpolate) {
        const float coef = m_From->Time == m_To->Time
                               ? 0.0f
                               : static_cast<float>(static_cast<double>(keyTime) - m_From->Time) /
                                     static_cast<float>(static_cast<double>(m_To->Time) - m_From->Time);
        InterpolateState(coef, m_CurrentState);
    }
    ApplyState(m_CurrentState);
}

template <typename TState>
bool CAnimatedObject<TState>::InsertKeyState(int time, bool interpolate, const TState& state, bool apply) {
    auto it = m_Keys.begin();
    for (; it != m_Keys.end(); ++it) {
        if (it->Time == time) return false;
        if (it->Time > time) break;
    }
    // A key of the same time later in an out-of-order list counts as well.
    if (FindKeyState(time)) return false;
    m_Keys.insert(it, KeyState{time, interpolate, state});
    if (apply) SetKeyTime(GetTime());
    return true;
}

template <typename TState>
bool CAnimatedObject<TState>::DeleteKeyState(const KeyState* key, bool apply) {
    auto it = std::find_if(m_Keys.begin(), m_Keys.end(), [key](const KeyState& k) { return &k == key; });
    if (it == m_Keys.end()) return false;
    if (m_From == key) m_From = nullptr;
    if (m_To == key) m_To = nullptr;
    m_Keys.erase(it);
    if (apply) SetKeyTime(GetTime());
    return true;
}

template <typename TState>
void CAnimatedObject<TState>::ClearKeyStates() {
    m_Keys.clear();
    m_From = m_To = nullptr;
    m_CurrentKeyTime = 0;
    m_Timer->SetTime(0.0f);
    if (!m_Timer->IsPaused()) m_Timer->Pause(true);
}

template <typename TState>
typename CAnimatedObject<TState>::KeyState* CAnimatedObject<TState>::FindKeyState(int time) {
    auto it =
        std::find_if(m_Keys.begin(), m_Keys.end(), [time](const KeyState& k) { return k.Time == time; });
    return it == m_Keys.end() ? nullptr : &*it;
}

template <typename TState>
void CAnimatedObject<TState>::Play() {
    if (m_Timer->IsPaused()) m_Timer->Pause(false);
}

template <typename TState>
void CAnimatedObject<TState>::Pause() {
    if (!m_Timer->IsPaused()) m_Timer->Pause(true);
}

template <typename TState>
void CAnimatedObject<TState>::Stop() {
    m_Timer->SetTime(0.0f);
    if (!m_Timer->IsPaused()) m_Timer->Pause(true);
}

template <typename TState>
void CAnimatedObject<TState>::SetAnimationType(int type) {
    if (type <= AnimationTypePingPong) m_Type = type;
}

template <typename TState>
void CAnimatedObject<TState>::SetAnimationDirection(int direction) {
    if (direction <= AnimationDirectionBackward) m_Direction = direction;
}

}  // namespace brio::misc::anim
