#include "game/fx/composite_particle_system.h"

#include <algorithm>

#include "engine/anim/animated_object.h"
#include "engine/base/text_conversion.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/settings_group.h"
#include "engine/core/timer.h"
#include "engine/graphics/renderer.h"
#include "game/common/setting_flag.h"

namespace tarn {

using brio::graphics::CParticleSystem;

const brio::core::CSettingsGroup* FindParticleDescription(const std::wstring& id) {
    brio::core::CApplication* application = brio::core::GetApplication();
    if (!application) return nullptr;
    const brio::core::CSettingsGroup* particles = application->GetSettings().GetChildRef(L"Particles");
    return particles ? particles->GetChildByAttributeRef(L"particle", L"id", id) : nullptr;
}

brio::misc::Rect<float> GetParticleBounds(const CParticleSystem& emitter) {
    const std::uint32_t count = emitter.GetParticleCount();
    if (count == 0) return brio::misc::Rect<float>(0, 0, 0, 0);
    const auto& particles = emitter.GetParticles();
    Vector<float> low = particles[0].pos;
    Vector<float> high = low;
    for (std::uint32_t i = 1; i < count; ++i) {
        const Vector<float>& p = particles[i].pos;
        low = Vector<float>(std::min(low.x, p.x), std::min(low.y, p.y));
        high = Vector<float>(std::max(high.x, p.x), std::max(high.y, p.y));
    }
    return brio::misc::Rect<float>(low.x, low.y, high.x - low.x, high.y - low.y);
}

CCompositeParticleSystem::CCompositeParticleSystem() = default;

void CCompositeParticleSystem::Load(const brio::core::CSettingsGroup& description) {
    m_Emitters.clear();
    m_Emitters.reserve(description.EnumChildren(L"particle"));
    for (const auto& child : description.GetChildren()) {
        if (child->GetId() != L"particle") continue;
        const std::wstring& id = child->GetValue(L"id");
        const brio::core::CSettingsGroup* particle = FindParticleDescription(id);
        if (!particle) {
            brio::lua::GetLog().LogFormat(brio::core::Error, "Cannot find particle description \"%s\"",
                                          brio::misc::ToNarrowString(id).c_str());
            continue;
        }
        Emitter& emitter = m_Emitters.emplace_back();
        emitter.system.Load(*particle);
        emitter.particleId = id;
        emitter.staticDraw = ReadFlag(*child, L"static_draw");
        emitter.savedEmission = emitter.system.GetEmission();
        emitter.system.SetParticleScale(m_Scale, m_Scale);
        emitter.system.SetPos(emitter.staticDraw ? Vector<float>() : m_Position);
        // Placing a new emitter is no movement: its first particles are born where it is next put,
        // not strung back along a line to the load position.
        emitter.system.ForgetPreviousPos();
    }
}

void CCompositeParticleSystem::AttachTimers(brio::core::CTimer* parent) {
    if (!parent) parent = brio::misc::anim::GetAnimationRootTimer();
    for (Emitter& emitter : m_Emitters) emitter.system.SetTimer(parent->AttachTimer(std::wstring()));
}

void CCompositeParticleSystem::SetPosition(const Vector<float>& position) {
    m_Position = position;
    for (Emitter& emitter : m_Emitters)
        emitter.system.SetPos(emitter.staticDraw ? Vector<float>() : position);
}

bool CCompositeParticleSystem::Update() {
    bool finished = true;
    for (Emitter& emitter : m_Emitters) {
        emitter.system.Update();
        finished = finished && emitter.system.IsFinished();
    }
    if (finished) {
        m_Flags |= ParticleSystemFinished;
    } else {
        m_Flags &= ~(ParticleSystemFinished | ParticleSystemStarted);
    }
    return finished;
}

void CCompositeParticleSystem::Draw(brio::graphics::CRenderer& renderer) {
    for (Emitter& emitter : m_Emitters) {
        if (!emitter.enabled) continue;
        if (!emitter.staticDraw) {
            emitter.system.Draw(renderer);
            continue;
        }
        renderer.PushState();
        const brio::graphics::CRendererStateGuard pop(&renderer);
        renderer.ApplyMatrix(brio::misc::MatrixTranslation(m_Position.x, m_Position.y));
        emitter.system.Draw(renderer);
    }
}

std::uint32_t CCompositeParticleSystem::GetParticleCount() const {
    std::uint32_t count = 0;
    for (const Emitter& emitter : m_Emitters) count += emitter.system.GetParticleCount();
    return count;
}

void CCompositeParticleSystem::Restart() {
    for (Emitter& emitter : m_Emitters) emitter.system.Restart();
    m_Flags |= ParticleSystemStarted;
}

void CCompositeParticleSystem::TriggerEmission() {
    for (Emitter& emitter : m_Emitters) emitter.system.TriggerBurst();
    m_Flags |= ParticleSystemStarted;
}

void CCompositeParticleSystem::SetEmitterFlag(Emitter& emitter, std::uint32_t flag, bool on) {
    const std::uint32_t flags = emitter.system.GetFlags();
    emitter.system.SetFlags(on ? flags | flag : flags & ~flag);
}

void CCompositeParticleSystem::SetEmissionStopped(bool stopped) {
    for (Emitter& emitter : m_Emitters) SetEmitterFlag(emitter, brio::graphics::ParticleFlagStopped, stopped);
}

void CCompositeParticleSystem::StopNonStaticEmission(bool stopped) {
    for (Emitter& emitter : m_Emitters)
        if (!emitter.staticDraw) SetEmitterFlag(emitter, brio::graphics::ParticleFlagStopped, stopped);
}

void CCompositeParticleSystem::SetStaticEmittersHidden(bool hidden) {
    for (Emitter& emitter : m_Emitters)
        if (emitter.staticDraw) emitter.enabled = !hidden;
}

void CCompositeParticleSystem::SetEndless(bool endless) {
    for (Emitter& emitter : m_Emitters) SetEmitterFlag(emitter, brio::graphics::ParticleFlagEndless, endless);
}

void CCompositeParticleSystem::SetEmitterSize(float width, float height) {
    for (Emitter& emitter : m_Emitters) emitter.system.SetEmitterSize(width, height);
}

void CCompositeParticleSystem::SetCountScale(float factor) {
    for (Emitter& emitter : m_Emitters) emitter.system.SetEmission(emitter.savedEmission * factor);
}

void CCompositeParticleSystem::SetAnchor(float angle) {
    for (Emitter& emitter : m_Emitters) emitter.system.SetDirection(angle);
}

void CCompositeParticleSystem::SetScale(float factor) {
    m_Scale = factor;
    for (Emitter& emitter : m_Emitters) emitter.system.SetParticleScale(factor, factor);
}

void CCompositeParticleSystem::Simulate(float total, float step) {
    for (Emitter& emitter : m_Emitters) emitter.system.AdvanceTime(total, step);
}

void CCompositeParticleSystem::SetEmission(float rate) {
    for (Emitter& emitter : m_Emitters) emitter.system.SetEmission(rate);
}

void CCompositeParticleSystem::SetStartSpeed(float speed) {
    for (Emitter& emitter : m_Emitters) emitter.system.SetStartSpeed(speed, speed);
}

CParticleSystem* CCompositeParticleSystem::FindEmitter(const std::wstring& particleId) {
    for (Emitter& emitter : m_Emitters)
        if (emitter.particleId == particleId) return &emitter.system;
    return nullptr;
}

CParticleSystem* CCompositeParticleSystem::GetEmitter(int index) {
    if (index < 0 || index >= GetEmitterCount()) return nullptr;
    return &m_Emitters[static_cast<std::size_t>(index)].system;
}

bool CCompositeParticleSystem::IsStaticDraw(int index) const {
    return index >= 0 && index < GetEmitterCount() && m_Emitters[static_cast<std::size_t>(index)].staticDraw;
}

bool CCompositeParticleSystem::IsEmitterEnabled(int index) const {
    return index >= 0 && index < GetEmitterCount() && m_Emitters[static_cast<std::size_t>(index)].enabled;
}

}  // namespace tarn
