#include "game/world/animated_object.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animated_object.h"
#include "engine/core/settings_group.h"
#include "engine/core/timer.h"

namespace tarn {

namespace {

const wchar_t* const BehaviorNames[] = {L"one", L"loop", L"pingpong", L"inverse"};

}  // namespace

brio::misc::Vector<float> CAnimatedObject::KeyPosition(const CAnimatedObjectState& from,
                                                       const brio::misc::Vector<float>& fromPos,
                                                       const CAnimatedObjectState* to,
                                                       const brio::misc::Vector<float>& toPos, float k) {
    CPath* path = m_Snap && m_Path && m_Path->GetPointCount() > 0 ? m_Path : nullptr;
    if (!to || k == 0) return path ? path->GetPoint(from.GetPathPosition()) : fromPos;
    if (!path) return fromPos + (toPos - fromPos) * k;
    m_PathPosition = path->Interpolate(from.GetPathPosition(), to->GetPathPosition(), k);
    return path->GetPoint(m_PathPosition);
}

brio::graphics::Color LerpKeyColor(const brio::graphics::Color& from, const brio::graphics::Color& to, float k) {
    const auto channel = [k](int a, int b) {
        return std::clamp(static_cast<int>(static_cast<float>(a) + static_cast<float>(b - a) * k), 0, 255);
    };
    return {channel(from.r, to.r), channel(from.g, to.g), channel(from.b, to.b), channel(from.a, to.a)};
}

const wchar_t* AnimationBehaviorName(int behavior) {
    return behavior >= AnimOne && behavior <= AnimInverse ? BehaviorNames[behavior] : BehaviorNames[AnimOne];
}

CAnimatedObject::CAnimatedObject(brio::core::CTimer* parent)
    : m_Timer((parent ? parent : brio::misc::anim::GetAnimationRootTimer())->AttachTimer(std::wstring())) {
    m_Timer->SetTime(0.0f);
    m_Timer->Pause(true);
}

CAnimatedObject::~CAnimatedObject() {
    m_Timer->Destroy();
}

bool CAnimatedObject::AddKeyState(float time) {
    std::unique_ptr<CAnimatedObjectState> state = CreateState();
    state->SetTime(time);
    CaptureState(state.get());
    return m_Animation.AddKeyState(std::move(state));
}

bool CAnimatedObject::RemoveKeyState(CAnimatedObjectState* state) {
    return m_Animation.RemoveKeyState(state);
}

void CAnimatedObject::CaptureState(CAnimatedObjectState* state) {
    if (state) state->SetPathPosition(m_PathPosition);
}

void CAnimatedObject::Load(const brio::core::CSettingsGroup& group) {
    m_Animation.ClearKeyStates();
    const std::wstring& behavior = group.GetValue(L"behavior");
    for (int b = AnimOne; b <= AnimInverse; ++b)
        if (behavior == BehaviorNames[b]) m_Animation.SetBehavior(b);
    for (const auto& child : group.GetChildren()) {
        if (child->GetId() != L"state") continue;
        std::unique_ptr<CAnimatedObjectState> state = CreateState();
        state->Load(*child);
        m_Animation.AddKeyState(std::move(state));
    }
    ResetAppliedTime();
}

std::unique_ptr<CAnimatedObjectState> CAnimatedObject::CreateState() {
    return std::make_unique<CAnimatedObjectState>();
}

bool CAnimatedObject::ApplyState(const CAnimatedObjectState*, const CAnimatedObjectState*, float) {
    return true;
}

void CAnimatedObject::PlayAnimation() {
    if (m_Animation.GetPlayState() == AnimationPlaying) return;
    m_Timer->Pause(false);
    m_Animation.SetPlayState(AnimationPlaying);
}

void CAnimatedObject::PauseAnimation() {
    if (m_Animation.GetPlayState() != AnimationPlaying) return;
    m_Timer->Pause(true);
    m_Animation.SetPlayState(AnimationPaused);
}

void CAnimatedObject::StopAnimation() {
    if (m_Animation.GetPlayState() == AnimationStopped) return;
    m_Timer->SetTime(0.0f);
    if (m_Animation.GetPlayState() == AnimationPlaying) m_Timer->Pause(true);
    m_Animation.SetDirection(AnimationForward);
    m_Animation.SetPlayState(AnimationStopped);
    ApplyAnimationTime(0.0f);
}

void CAnimatedObject::UpdateAnimation() {
    if (m_Animation.GetPlayState() != AnimationPlaying) return;
    const float t = m_Animation.GetKeyTime(m_Timer->GetTime() / 1000.0f);
    if (m_AppliedTime == NoAppliedTime || std::fabs(t - m_AppliedTime) > KeyTimeTolerance)
        ApplyAnimationTime(t);
}

bool CAnimatedObject::ApplyAnimationTime(float t) {
    if (m_AppliedTime != NoAppliedTime && std::fabs(t - m_AppliedTime) <= KeyTimeTolerance) return false;
    const SimpleAnimation* segment = m_Animation.FindSimpleAnimation(t);
    if (!segment->from) return false;
    float k = 0.0f;
    if (segment->from->IsBeginAnim() && segment->to) {
        const float span = segment->to->GetTime() - segment->from->GetTime();
        if (span >= KeyTimeTolerance) k = (t - segment->from->GetTime()) / span;
    }
    m_AppliedTime = t;
    ApplyState(segment->from, segment->to, k);
    return true;
}

bool CAnimatedObject::SetPath(CPath* path) {
    if (path == m_Path) return false;
    m_Path = path;
    return true;
}

}  // namespace tarn
