#include "engine/core/timer.h"

#include <time.h>

#include <vector>

#include "engine/core/log.h"

namespace brio::core {

// --- CTimer -------------------------------------------------------------------------------------

CTimer::CTimer(CTimeManager* manager, const std::wstring& id, CTimer* parent)
    : m_Id(id), m_Parent(parent), m_Manager(manager) {}

CTimer* CTimer::AttachTimer(const std::wstring& id) {
    return m_Manager->AttachTimer(id, this);
}

CTimer* CTimer::GetChildTimer(const std::wstring& id) const {
    if (id.empty()) return nullptr;
    auto it = m_NamedChildren.find(id);
    return it == m_NamedChildren.end() ? nullptr : it->second;
}

void CTimer::Pause(bool pause) {
    if (pause)
        ++m_PauseCount;
    else if (m_PauseCount != 0)
        --m_PauseCount;
}

void CTimer::Destroy() {
    m_Manager->RemoveTimer(this);
}

void CTimer::Retire() {
    m_Manager->RetireTimer(this);
}

void CTimer::SetParent(CTimer* parent) {
    if (m_Parent) m_Parent->RemoveChild(this);
    m_Parent = parent;
    if (m_Parent) m_Parent->AddChild(this);
}

CTimer* CTimer::Clone(CTimer* parent) {
    if (!parent) parent = m_Parent;
    // Taken first: a clone made under this very timer joins the children set.
    const std::vector<CTimer*> children(m_Children.begin(), m_Children.end());
    CTimer* copy = m_Manager->AttachTimer(std::wstring(), parent);
    for (CTimer* child : children) child->Clone(copy);
    copy->m_PauseCount = m_PauseCount;
    copy->m_Time = m_Time;
    copy->m_FrameDelta = m_FrameDelta;
    copy->m_K = m_K;
    return copy;
}

void CTimer::AddChild(CTimer* child) {
    m_Children.insert(child);
    if (!child->GetId().empty()) m_NamedChildren[child->GetId()] = child;
}

void CTimer::RemoveChild(CTimer* child) {
    m_Children.erase(child);
    if (!child->GetId().empty()) m_NamedChildren.erase(child->GetId());
}

void CTimer::Update(float delta) {
    if (m_PauseCount != 0) {
        m_FrameDelta = 0.0f;
    } else {
        m_FrameDelta = m_K * delta;
        m_Time += m_FrameDelta;
    }
    for (CTimer* child : m_Children) child->Update(m_FrameDelta);
}

// --- CTimeManager -------------------------------------------------------------------------------

double CTimeManager::MonotonicMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1.0e6;
}

CTimeManager::CTimeManager() : CTimeManager(&CTimeManager::MonotonicMilliseconds) {}

CTimeManager::CTimeManager(Clock clock) : m_Clock(std::move(clock)) {
    SetUpTimeSource();
    m_Root = AttachTimer(std::wstring(), nullptr);
}

CTimeManager::~CTimeManager() {
    for (CTimer* timer : m_Timers) delete timer;
    m_Timers.clear();
    m_Registry.clear();
}

void CTimeManager::SetUpTimeSource() {
    m_Start = m_Clock();
    // The monotonic millisecond clock stands in for the multimedia clock; no counter to calibrate.
    GetLog().LogString(Info, "Time system choose multimedia timer");
}

CTimer* CTimeManager::AttachTimer(const std::wstring& id, CTimer* parent) {
    if (!id.empty() && m_Registry.count(id) != 0) {
        GetLog().LogString(Warning, L"Timer with id=\"" + id + L"\" already exist!");
        return nullptr;
    }
    if (!parent && m_Root) parent = m_Root;
    CTimer* timer = new CTimer(this, id, parent);
    m_Timers.insert(timer);
    if (!id.empty()) m_Registry[id] = timer;
    if (parent) parent->AddChild(timer);
    return timer;
}

CTimer* CTimeManager::GetTimer(const std::wstring& id) const {
    if (id.empty()) return nullptr;
    auto it = m_Registry.find(id);
    return it == m_Registry.end() ? nullptr : it->second;
}

void CTimeManager::RemoveTimer(const CTimer* constTimer) {
    auto found = m_Timers.find(const_cast<CTimer*>(constTimer));
    if (found == m_Timers.end()) return;
    CTimer* timer = *found;
    Unregister(*timer);
    if (timer->m_Parent && m_Timers.count(timer->m_Parent) != 0) timer->m_Parent->RemoveChild(timer);
    while (!timer->m_Children.empty()) RemoveTimer(*timer->m_Children.begin());
    m_Timers.erase(timer);
    if (timer == m_Root) m_Root = nullptr;
    delete timer;
}

void CTimeManager::RetireTimer(const CTimer* constTimer) {
    auto found = m_Timers.find(const_cast<CTimer*>(constTimer));
    if (found == m_Timers.end() || *found == m_Root) return;
    CTimer* timer = *found;
    timer->SetParent(nullptr);
    Retire(*timer);
}

void CTimeManager::Retire(CTimer& timer) {
    Unregister(timer);
    timer.m_FrameDelta = 0.0f;
    for (CTimer* child : timer.m_Children) Retire(*child);
}

void CTimeManager::Unregister(const CTimer& timer) {
    if (timer.GetId().empty()) return;
    // A retired timer's id may have passed to a newer timer.
    auto it = m_Registry.find(timer.GetId());
    if (it != m_Registry.end() && it->second == &timer) m_Registry.erase(it);
}

float CTimeManager::GetTime() const {
    return static_cast<float>(m_Clock() - m_Start);
}

void CTimeManager::Pause(bool pause) {
    if (!m_Root) return;
    const bool wasPaused = m_Root->IsPaused();
    m_Root->Pause(pause);
    if (wasPaused && !m_Root->IsPaused()) m_LastTime = GetTime();
}

void CTimeManager::Update() {
    const float now = GetTime();
    const float delta = now - m_LastTime;
    m_LastTime = now;
    if (m_Root) m_Root->Update(delta);
}

}  // namespace brio::core
