#include "game/effects/ball_modify_effect.h"

#include "engine/core/settings_group.h"
#include "engine/core/timer.h"
#include "game/effects/ball_change_effects.h"
#include "game/effects/ball_drop_effects.h"
#include "game/effects/ball_effect.h"
#include "game/effects/effect_values.h"
#include "game/effects/effects_factory.h"
#include "game/world/ball.h"
#include "game/common/game_timers.h"
#include "game/world/level.h"
#include "game/common/timer_names.h"

namespace tarn {

const wchar_t* const CBallsModifyLevelEffect::LevelModifierNames[5] = {
    L"level_vacuum_ball_effect", L"level_air_ball_effect", L"level_plasma_ball_effect", L"level_fire_ball_effect",
    L"level_rail_ball_effect"};

CBallsModifyLevelEffect::CBallsModifyLevelEffect(const std::wstring& name)
    : CEffect(name), m_Timer(AttachChildOf(BonusMainTimerId)) {
    if (m_Timer) m_Timer->Pause(true);
}

CBallsModifyLevelEffect::~CBallsModifyLevelEffect() {
    if (m_Timer) m_Timer->Destroy();
}

float CBallsModifyLevelEffect::GetTime() const { return m_Timer ? m_Timer->GetTime() : 0.0f; }

bool CBallsModifyLevelEffect::Load(const brio::core::CSettingsGroup& group) {
    group.ReadValue(L"ball_effect_name", m_BallEffectName);
    group.ReadValue(L"time", m_OwnTime);
    m_Icon = new CIconObject();
    m_Icon->Load(group);
    return CEffect::Load(group);
}

bool CBallsModifyLevelEffect::OnAttach() {
    auto* level = dynamic_cast<CLevel*>(GetOwner());
    if (!level) return false;
    for (const wchar_t* name : LevelModifierNames)
        if (GetName() == name) FinishOwnerEffects(LevelModifierNames, 5);
    float d = 0;
    bool lastingChange = false;
    const std::wstring implId = m_BallEffectName + L"_impl";
    for (const CLevel::Balls* balls : {&level->GetBalls(), &level->GetInvisibleBalls()}) {
        for (const CLevel::BallPtr& ball : *balls) {
            EffectPtr made = MakeEffectById(implId);
            if (auto effect = boost::dynamic_pointer_cast<CBallEffect>(made)) {
                d = effect->GetTime();
                lastingChange = boost::dynamic_pointer_cast<CBallChangeSpeedEffect>(made) ||
                                boost::dynamic_pointer_cast<CDropBallEffect>(made);
                ball->AddBallEffect(effect);
            } else if (auto size = boost::dynamic_pointer_cast<CBallChangeSizeEffect>(made)) {
                // A size step is a ball's own effect without hits or clones: attached as such.
                d = size->GetTime();
                lastingChange = true;
                ball->AddEffect(size);
            } else if (made) {
                LogMissingOnce("ball effect", implId);
            }
        }
    }
    m_IconTimed = m_Icon && lastingChange && m_OwnTime > d;
    if (m_IconTimed) level->GetIconsPanel().AddTimedIcon(m_Icon, m_OwnTime);
    if (auto* running = dynamic_cast<CBallsModifyLevelEffect*>(level->FindEffect(GetName()))) {
        if (running->m_Timer) running->m_Timer->SetTime(running->m_Timer->GetTime() + d);
        SetFinished();
        return false;
    }
    if (m_Icon && !m_IconTimed) level->GetIconsPanel().AddIcon(m_Icon);
    if (m_Timer) {
        m_Timer->SetTime(d);
        m_Timer->SetK(-1);
        m_Timer->Pause(false);
    }
    return true;
}

void CBallsModifyLevelEffect::Update() {
    auto* level = dynamic_cast<CLevel*>(GetOwner());
    const float t = GetTime();
    if (t <= 0 || !level) {
        SetFinished();
        return;
    }
    bool kept = false;
    for (const CLevel::Balls* balls : {&level->GetBalls(), &level->GetInvisibleBalls()})
        for (const CLevel::BallPtr& ball : *balls)
            if (const auto* effect = dynamic_cast<const CTimerEffect*>(ball->FindEffect(m_BallEffectName)))
                kept = kept || effect->GetTime() >= t;
    if (!kept) {
        SetFinished();
        return;
    }
    if (m_Icon && !m_IconTimed) m_Icon->SetValue(t / 1000);
}

void CBallsModifyLevelEffect::OnDetach() {
    if (auto* level = dynamic_cast<CLevel*>(GetOwner()); level && m_Icon && !m_IconTimed)
        level->GetIconsPanel().RemoveIcon(m_Icon);
}

}  // namespace tarn
