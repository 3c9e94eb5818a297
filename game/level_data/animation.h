// The key states of a key-frame animated object in time order, the segments between neighbouring
// states, the behaviour that maps the clock onto key time, and the play state. The animation owns its
// key states; segments and the states' addresses stay valid until states are added or removed.
#pragma once

#include <list>
#include <memory>
#include <vector>

#include "game/level_data/animated_object_state.h"

namespace tarn {

/// The span between two neighbouring key states; interpolated when from has begin_anim.
struct SimpleAnimation {
    CAnimatedObjectState* from = nullptr;
    CAnimatedObjectState* to = nullptr;
};

// Behaviours (script constants AnimOne ... AnimInverse).
constexpr int AnimOne = 0;
constexpr int AnimLoop = 1;
constexpr int AnimPingPong = 2;
constexpr int AnimInverse = 3;

// Play states.
constexpr int AnimationPlaying = 0;
constexpr int AnimationPaused = 1;
constexpr int AnimationStopped = 2;

// Directions of the key time.
constexpr int AnimationForward = 0;
constexpr int AnimationBackward = 1;

/// Key states closer than this in time count as the same time.
constexpr float KeyTimeTolerance = 0.001f;

class CAnimation {
public:
    using KeyStates = std::vector<std::unique_ptr<CAnimatedObjectState>>;
    using Segments = std::list<SimpleAnimation>;

    CAnimation() = default;
    /// Copies the key states and the behaviour.
    CAnimation(const CAnimation& other);
    CAnimation& operator=(const CAnimation& other);

    /// Inserts after every state of equal or lower time; true.
    bool AddKeyState(std::unique_ptr<CAnimatedObjectState> state);
    /// False for null or a state this animation does not hold.
    bool RemoveKeyState(const CAnimatedObjectState* state);
    void ClearKeyStates();
    /// The first state within KeyTimeTolerance of time, or null.
    CAnimatedObjectState* FindKeyState(float time) const;
    /// The segment with from.time <= time < to.time; outside the keys a shared scratch segment
    /// from the first (before them) or last key state (after them) to null, both null without keys.
    const SimpleAnimation* FindSimpleAnimation(float time) const;
    void EnableSimpleAnimation(const SimpleAnimation& segment);
    void DisableSimpleAnimation(const SimpleAnimation& segment);

    const KeyStates& GetKeyStates() const { return m_KeyStates; }
    const Segments& GetSimpleAnimations() const { return m_Segments; }

    /// The last key state's time in seconds; 0 without keys.
    float GetPeriod() const;
    /// Key time for a clock time, both seconds: one limited to the period, loop modulo the period,
    /// ping-pong over twice the period (going back in its second half), inverse counting down from the
    /// period once. Also sets the direction.
    float GetKeyTime(float clock);

    /// Values outside AnimOne .. AnimInverse are ignored.
    void SetBehavior(int behavior);
    int GetBehavior() const { return m_Behavior; }
    int GetPlayState() const { return m_PlayState; }
    void SetPlayState(int state) { m_PlayState = state; }
    int GetDirection() const { return m_Direction; }
    void SetDirection(int direction) { m_Direction = direction; }

private:
    void RebuildSegments();

    KeyStates m_KeyStates;
    Segments m_Segments;
    mutable SimpleAnimation m_Scratch;
    int m_Behavior = AnimOne;
    int m_PlayState = AnimationStopped;
    int m_Direction = AnimationForward;
};

}  // namespace tarn
