#include "game/effects/barrier_effect.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/settings_group.h"
#include "engine/graphics/renderer.h"
#include "game/common/game_utils.h"
#include "game/effects/effect_owner.h"
#include "game/effects/effect_values.h"
#include "game/effects/effects_factory.h"
#include "game/fx/composite_particle_system.h"
#include "game/fx/sound_player.h"
#include "game/world/ball.h"
#include "game/common/game_timers.h"
#include "game/world/level.h"
#include "game/common/setting_flag.h"
#include "game/common/timer_names.h"

namespace tarn {

namespace {

/// Layers of the last barrier's fading particles and of a bounce's particles.
constexpr int FadingBarrierLayer = 50;
constexpr int BounceParticleLayer = 210;

}  // namespace

CBarrierEffect::CBarrierEffect(const std::wstring& name) : CEffect(name) {}

CBarrierEffect::~CBarrierEffect() = default;

CLevel* CBarrierEffect::GetLevel() const { return dynamic_cast<CLevel*>(GetOwner()); }

bool CBarrierEffect::Load(const brio::core::CSettingsGroup& group) {
    m_Sound = group.GetValue(L"sound");
    ReadEffectNumber(group, L"first_barrier_height", m_FirstHeight);
    ReadEffectNumber(group, L"between_barriers_space", m_Spacing);
    ReadEffectNumber(group, L"num_showed_barriers", m_Shown);
    m_Shown = std::max(m_Shown, 0);
    if (group.IsValue(L"image_offset")) m_ImageOffset = StringToFloatVector(group.GetValue(L"image_offset"));
    ReadEffectNumber(group, L"particle_system_height", m_BandHeight);
    ReadEffectNumber(group, L"particle_system_surface_offset", m_SurfaceOffset);
    m_Icon.Load(group);
    m_Image = brio::graphics::CImage(group.GetValue(L"barrier_image"));
    m_ImageWidth = m_Image.GetRect().width;
    m_ImageHeight = m_Image.GetRect().height;
    m_Barriers.clear();
    const std::wstring& particlesId = group.GetValue(L"particle_system");
    if (const brio::core::CSettingsGroup* particles = FindEffectEntry(particlesId)) {
        for (int i = 0; i < m_Shown; ++i) {
            boost::intrusive_ptr<CCompositeParticleSystem> barrier(new CCompositeParticleSystem);
            barrier->Load(*particles);
            barrier->AttachTimers(FindGameTimer(BonusMainTimerId));
            barrier->SetEmissionStopped(true);
            m_Barriers.push_back(barrier);
        }
    } else if (!particlesId.empty()) {
        LogMissingOnce("particle effect", particlesId);
    }
    m_HitParticlesId = group.GetValue(L"ball_hit_particle_system");
    return CEffect::Load(group);
}

float CBarrierEffect::GetBarrierY(int index) const {
    const CLevel* level = GetLevel();
    const float height = level ? level->GetRect().height : 0.0f;
    return height - m_FirstHeight - static_cast<float>(index) * m_Spacing;
}

int CBarrierEffect::GetActiveCount() const { return std::max(std::min(m_Shown, m_Remaining), 0); }

bool CBarrierEffect::OnAttach() {
    CLevel* level = GetLevel();
    if (!level) return false;
    if (auto* running = dynamic_cast<CBarrierEffect*>(level->FindEffect(GetName()))) {
        ++running->m_Remaining;
        SetFinished();
        return false;
    }
    m_Icon.Show(*this);
    const float lowest = GetBarrierY(0);
    if (lowest < 0 || lowest > level->GetRect().height)
        brio::lua::GetLog().LogFormat(brio::core::Warning,
                                      "barrier: first_barrier_height %f puts the barrier at y %f, outside the field",
                                      m_FirstHeight, lowest);
    const float width = level->GetRect().width;
    for (std::size_t i = 0; i < m_Barriers.size(); ++i) {
        m_Barriers[i]->SetEmitterSize(width, m_BandHeight);
        m_Barriers[i]->SetPosition({width / 2, GetBarrierY(static_cast<int>(i)) + m_SurfaceOffset});
    }
    return true;
}

void CBarrierEffect::OnDetach() { m_Icon.Hide(*this); }

void CBarrierEffect::Update() {
    CLevel* level = GetLevel();
    if (!level) return;
    if (m_Remaining <= 0) {
        SetFinished();
        if (!m_Barriers.empty()) {
            boost::intrusive_ptr<CCompositeParticleSystem> rest(new CCompositeParticleSystem(*m_Barriers.front()));
            rest->SetEmissionStopped(true);
            rest->SetStaticEmittersHidden(true);
            rest->SetRenderLayer(FadingBarrierLayer);
            level->AddParticleSystem(rest);
        }
        return;
    }
    m_Icon.SetValue(static_cast<float>(m_Remaining));
    const CLevel::Balls balls = level->GetBalls();
    for (const CLevel::BallPtr& ball : balls) {
        if (m_Remaining <= 0) break;
        const float line = GetBarrierY(GetActiveCount() - 1);
        const brio::misc::Vector<float> pos = ball->GetPos();
        const brio::misc::Vector<float> velocity = ball->GetVel();
        if (!(pos.y > line - CBall::GetSizeValue(ball->GetSizeIndex()) / 2 && velocity.y > 0)) continue;
        ball->SetDirection(velocity.x, -velocity.y);
        if (const brio::core::CSettingsGroup* hit =
                m_HitParticlesId.empty() ? nullptr : FindEffectEntry(m_HitParticlesId)) {
            boost::intrusive_ptr<CCompositeParticleSystem> burst(new CCompositeParticleSystem);
            burst->Load(*hit);
            burst->AttachTimers(FindGameTimer(BonusMainTimerId));
            burst->SetEmissionStopped(true);
            burst->SetPosition({pos.x, line});
            burst->SetRenderLayer(BounceParticleLayer);
            level->AddParticleSystem(burst);
        }
        --m_Remaining;
        CSoundPlayer::Instance().PlayAt(m_Sound, pos);
    }
    const int active = GetActiveCount();
    for (std::size_t i = 0; i < m_Barriers.size(); ++i) {
        m_Barriers[i]->SetEmissionStopped(static_cast<int>(i) >= active);
        m_Barriers[i]->Update();
    }
}

void CBarrierEffect::PreDraw(brio::graphics::CRenderer& renderer) {
    const CLevel* level = GetLevel();
    if (!level) return;
    const float width = level->GetRect().width;
    for (int i = 0; i < GetActiveCount(); ++i) {
        const float y = GetBarrierY(i);
        if (m_ImageWidth > 0) {
            renderer.PushState();
            renderer.ApplyMatrix(brio::misc::MatrixScale(width / m_ImageWidth, 1) *
                                 brio::misc::MatrixTranslation(0, y + m_ImageOffset.y));
            m_Image.Draw(&renderer);
            renderer.PopState();
        }
        if (IsDebugRender()) renderer.RenderLine({0, y}, {width, y}, brio::graphics::Color(0, 255, 0, 255));
    }
    for (const auto& barrier : m_Barriers) barrier->Draw(renderer);
}

}  // namespace tarn
