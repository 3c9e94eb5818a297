#include "game/effects/brick_particle_system.h"

#include <algorithm>
#include <set>

#include "engine/core/log.h"
#include "engine/core/settings_group.h"
#include "engine/core/timer.h"
#include "engine/graphics/renderer.h"
#include "game/common/game_utils.h"
#include "game/effects/brick_occurrence_effect.h"
#include "game/effects/effect_owner.h"
#include "game/effects/effect_values.h"
#include "game/common/game_timers.h"
#include "game/world/level.h"
#include "game/world/level_object.h"
#include "game/common/timer_names.h"

namespace tarn {

CBrickParticleSystem::CBrickParticleSystem(const std::wstring& effectId, const std::wstring& name) : CEffect(name) {
    const brio::core::CSettingsGroup* description =
        GetSettingsRoot().GetChild(L"Effects").GetChildByAttributeRef(L"effect", L"id", effectId);
    if (!description) {
        LogMissingOnce("particle effect", effectId);
        SetFinished();
        return;
    }
    m_System.Load(*description);
    m_System.AttachTimers(FindGameTimer(VisualEffectsTimerId));
}

void CBrickParticleSystem::PostDraw(brio::graphics::CRenderer& renderer) { m_System.Draw(renderer); }

void CBrickParticleSystem::Update() {
    if (const auto* object = dynamic_cast<const CLevelObject*>(GetOwner())) m_System.SetPosition(object->GetPos());
    if (m_System.Update()) SetFinished();
}

void CBrickParticleSystem::OnDetach() {
    auto* object = dynamic_cast<CLevelObject*>(GetOwner());
    if (!object || !object->GetLevel() || m_System.GetParticleCount() == 0) return;
    boost::intrusive_ptr<CCompositeParticleSystem> rest(new CCompositeParticleSystem(m_System));
    rest->SetEmissionStopped(true);
    rest->SetStaticEmittersHidden(true);
    rest->SetRenderLayer(object->GetRenderLayer());
    object->GetLevel()->AddParticleSystem(rest);
}

CBrickOccurrenceEffect::CBrickOccurrenceEffect(float delay, float duration)
    : m_Timer(AttachChildOf(L"occurrence_timer")), m_Delay(delay), m_Duration(duration) {}

CBrickOccurrenceEffect::~CBrickOccurrenceEffect() {
    if (m_Timer) m_Timer->Destroy();
}

void CBrickOccurrenceEffect::Update() {
    const float t = m_Timer ? m_Timer->GetTime() : 0.0f;
    if (m_Stage == Waiting) {
        if (t > m_Delay) {
            m_Stage = Fading;
            if (m_Timer) m_Timer->SetTime(0);
        }
        return;
    }
    m_Alpha = m_Duration != 0 ? t / m_Duration * 255 : 255;
    if (t > m_Duration) {
        m_Appeared = true;
        SetFinished();
    }
}

void CBrickOccurrenceEffect::PreDraw(brio::graphics::CRenderer& renderer) {
    renderer.SetColor(brio::graphics::Color(255, 255, 255, std::min(static_cast<int>(m_Alpha), 255)));
}

}  // namespace tarn
