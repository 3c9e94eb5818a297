// The timer tree: every time in the engine is read from a named timer. The time manager measures real
// time once per update step and passes the elapsed milliseconds down the tree; each timer scales what
// its parent passes by its speed factor K, and a paused timer neither advances nor passes time on.
// Timers are created and destroyed by their manager only; callers keep raw pointers. Main thread only.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>

#include "engine/base/tracked_object.h"
#include "engine/core/settings_string.h"

namespace brio::core {

class CTimeManager;

/// Tracked: handles to a timer learn that it was destroyed (by Destroy of it or of an ancestor).
class CTimer : public misc::CTrackedObject {
public:
    CTimer(const CTimer&) = delete;
    CTimer& operator=(const CTimer&) = delete;

    /// Empty for anonymous timers and for the root.
    const std::wstring& GetId() const { return m_Id.Get(); }
    /// A new child of this timer (the manager's AttachTimer); null when the id is already taken.
    CTimer* AttachTimer(const std::wstring& id);
    /// The direct child with that id; null for an empty id or no such child.
    CTimer* GetChildTimer(const std::wstring& id) const;

    /// Accumulated milliseconds.
    float GetTime() const { return m_Time; }
    void SetTime(float time) { m_Time = time; }
    /// Milliseconds this timer advanced in the last update.
    float GetFrameDelta() const { return m_FrameDelta; }
    float GetK() const { return m_K; }
    void SetK(float k) { m_K = k; }

    /// Counted: true increments the pause count, false decrements it unless it is 0.
    void Pause(bool pause);
    bool IsPaused() const { return m_PauseCount != 0; }
    int GetPauseCount() const { return m_PauseCount; }

    /// Gives the timer and its whole subtree back to the manager; the pointer is invalid afterwards.
    void Destroy();
    /// The manager's RetireTimer of this timer.
    void Retire();
    /// Leaves the current parent (when any) and joins the new one (when not null).
    void SetParent(CTimer* parent);
    CTimer* GetParent() const { return m_Parent; }
    /// An anonymous copy of this timer and its subtree under parent (this timer's parent when null).
    CTimer* Clone(CTimer* parent = nullptr);

    const std::set<CTimer*>& GetChildren() const { return m_Children; }

private:
    friend class CTimeManager;

    CTimer(CTimeManager* manager, const std::wstring& id, CTimer* parent);
    ~CTimer() = default;

    void AddChild(CTimer* child);
    void RemoveChild(CTimer* child);
    void Update(float delta);

    CSettingsConstString m_Id;  // interned for the whole run
    std::map<std::wstring, CTimer*> m_NamedChildren;
    std::set<CTimer*> m_Children;
    int m_PauseCount = 0;
    float m_Time = 0.0f;
    float m_FrameDelta = 0.0f;
    float m_K = 1.0f;
    CTimer* m_Parent = nullptr;
    CTimeManager* m_Manager;
};

class CTimeManager {
public:
    /// Milliseconds of a monotonic clock.
    using Clock = std::function<double()>;

    /// Uses the process's monotonic clock (CLOCK_MONOTONIC).
    CTimeManager();
    /// Uses the given clock (tests drive time by hand).
    explicit CTimeManager(Clock clock);
    /// Destroys every timer still alive: timer pointers must not outlive the manager.
    ~CTimeManager();

    CTimeManager(const CTimeManager&) = delete;
    CTimeManager& operator=(const CTimeManager&) = delete;

    /// A new timer under parent (under the root when parent is null). Null, with a warning, when the
    /// id is not empty and already registered: ids are unique in the whole tree.
    CTimer* AttachTimer(const std::wstring& id, CTimer* parent = nullptr);
    /// The registered timer with that id; null for an empty or unknown id.
    CTimer* GetTimer(const std::wstring& id) const;
    /// Destroys the timer and its whole subtree; an unknown pointer is ignored.
    void RemoveTimer(const CTimer* timer);
    /// What scripts get for removing a timer, which parts of the program may hold: the timer and its
    /// subtree leave the tree and their ids (they stop, with a frame delta of 0) but live on for their
    /// holders until RemoveTimer of them or the manager's end. Nothing for the root or an unknown
    /// pointer.
    void RetireTimer(const CTimer* timer);
    CTimer* GetRoot() const { return m_Root; }

    /// Milliseconds since the manager was made.
    float GetTime() const;
    /// Counted pause of the root; the time spent paused is not delivered when the count returns to 0.
    void Pause(bool pause);
    /// Measures the time since the last update and passes it down the tree.
    void Update();

    /// The process's monotonic clock in milliseconds.
    static double MonotonicMilliseconds();

private:
    void SetUpTimeSource();
    /// Unregisters the timer and its subtree and clears their frame deltas.
    void Retire(CTimer& timer);
    /// Forgets the timer's id when the registry holds it for this timer.
    void Unregister(const CTimer& timer);

    Clock m_Clock;
    double m_Start = 0.0;
    std::set<CTimer*> m_Timers;
    std::map<std::wstring, CTimer*> m_Registry;
    CTimer* m_Root = nullptr;
    float m_LastTime = 0.0f;
};

}  // namespace brio::core
