// Key-frame animation base of the game's animated things (bricks, images, lights, groups, special and
// background objects): a tarn::CAnimation of key states on its own timer, which runs while the
// animation plays, and a position on an optional path. Each frame UpdateAnimation maps the timer onto
// key time and, when that moved, hands the surrounding key states to ApplyState, which the derived
// object implements.
//
//   object.AddKeyState(0);          // captures the object as it is now
//   ... change the object ...
//   object.AddKeyState(2);
//   object.PlayAnimation();
//   ... each frame: object.UpdateAnimation();
#pragma once

#include <memory>

#include "engine/base/color.h"
#include "game/level_data/animation.h"
#include "game/level_data/path.h"

namespace brio::core {
class CSettingsGroup;
class CTimer;
}  // namespace brio::core

namespace tarn {

class CAnimatedObject {
public:
    /// The timer is a new child of parent (of the root timer when null), at 0 and paused.
    explicit CAnimatedObject(brio::core::CTimer* parent = nullptr);
    CAnimatedObject(const CAnimatedObject&) = delete;
    CAnimatedObject& operator=(const CAnimatedObject&) = delete;
    /// Destroys the timer.
    virtual ~CAnimatedObject();

    /// A new state from CreateState at time (seconds), filled by CaptureState, inserted by time.
    virtual bool AddKeyState(float time);
    /// False for null or a state the object does not hold.
    virtual bool RemoveKeyState(CAnimatedObjectState* state);
    virtual void SetSnap(bool snap) { m_Snap = snap; }
    /// Stores the object's present values (here its path position) into state.
    virtual void CaptureState(CAnimatedObjectState* state);
    /// Reads an "animation" element: "behavior" ("one", "loop", "pingpong", "inverse") and the key
    /// states of its "state" children, replacing the present ones.
    virtual void Load(const brio::core::CSettingsGroup& group);
    virtual std::unique_ptr<CAnimatedObjectState> CreateState();
    /// Shows the state k of the way from from to to (to may be null); the base applies nothing.
    virtual bool ApplyState(const CAnimatedObjectState* from, const CAnimatedObjectState* to, float k);

    CAnimation& GetAnimation() { return m_Animation; }
    const CAnimation& GetAnimation() const { return m_Animation; }
    /// When not playing: releases one pause of the timer.
    void PlayAnimation();
    /// When playing: pauses the timer.
    void PauseAnimation();
    /// When not stopped: the timer back to 0 (and paused), direction forward, then time 0 applied.
    void StopAnimation();
    /// While playing: applies the key time of the timer when it moved by more than KeyTimeTolerance.
    void UpdateAnimation();
    /// False, nothing applied, when t lies within KeyTimeTolerance of the last applied time or there
    /// is no key state; otherwise applies the segment holding t and returns true.
    bool ApplyAnimationTime(float t);
    /// The next ApplyAnimationTime applies whatever the time.
    void ResetAppliedTime() { m_AppliedTime = NoAppliedTime; }

    void ClearKeyStates() { m_Animation.ClearKeyStates(); }
    const CAnimation::KeyStates& GetKeyStates() const { return m_Animation.GetKeyStates(); }
    const CAnimation::Segments& GetSimpleAnimations() const { return m_Animation.GetSimpleAnimations(); }
    /// AnimOne, AnimLoop, AnimPingPong or AnimInverse; others are ignored.
    void SetAnimationBehavior(int behavior) { m_Animation.SetBehavior(behavior); }
    int GetAnimationBehavior() const { return m_Animation.GetBehavior(); }

    bool IsSnap() const { return m_Snap; }
    /// Not owned; null when the object follows no path.
    CPath* GetPath() const { return m_Path; }
    /// False when the path is the present one.
    bool SetPath(CPath* path);
    const PathPosition& GetPathPosition() const { return m_PathPosition; }
    /// Editors attach this record to the path they edit.
    PathPosition& GetPathPosition() { return m_PathPosition; }
    void SetPathPosition(const PathPosition& position) { m_PathPosition = position; }
    brio::core::CTimer* GetAnimationTimer() const { return m_Timer; }

    /// The position k of the way between key states at fromPos and toPos: when the object snaps to a
    /// path with points, the path's point (interpolated path positions become the object's), else
    /// along the line. Without to, or with k 0, from's own position or path point.
    brio::misc::Vector<float> KeyPosition(const CAnimatedObjectState& from, const brio::misc::Vector<float>& fromPos,
                                          const CAnimatedObjectState* to, const brio::misc::Vector<float>& toPos,
                                          float k);

private:
    static constexpr float NoAppliedTime = -1.0f;

    CAnimation m_Animation;
    brio::core::CTimer* m_Timer;  // owned
    float m_AppliedTime = NoAppliedTime;
    bool m_Snap = false;
    CPath* m_Path = nullptr;
    PathPosition m_PathPosition;
};

/// "one", "loop", "pingpong", "inverse" for the behaviours 0 to 3.
const wchar_t* AnimationBehaviorName(int behavior);

/// Each channel from + k * (to - from), truncated toward zero and clamped to 0..255.
brio::graphics::Color LerpKeyColor(const brio::graphics::Color& from, const brio::graphics::Color& to, float k);

}  // namespace tarn
