#include "game/world/special/ball_changers.h"

#include <algorithm>
#include <cmath>

#include "engine/base/text_conversion.h"
#include "engine/core/log.h"
#include "engine/core/settings_group.h"
#include "game/effects/ball_appearance_effects.h"
#include "game/effects/ball_effect.h"
#include "game/effects/effects_factory.h"
#include "game/world/level.h"

namespace tarn {

void CBallActingObject::OnBallTrigger(physics::IPhysicsOwner& owner) {
    CBall* ball = BallInPlay(owner);
    if (ball && std::find(m_Entered.begin(), m_Entered.end(), ball) == m_Entered.end()) m_Entered.emplace_back(ball);
}

void CBallActingObject::UpdateFrame() {
    CSpecialObject::UpdateFrame();
    std::vector<CLevel::BallPtr> entered;
    entered.swap(m_Entered);
    CLevel* level = GetLevel();
    if (!level) return;
    for (const CLevel::BallPtr& ball : entered)
        if (!ball->IsDead()) ActOn(*level, ball);
}

void CBallGenerator::ActOn(CLevel& level, const CLevel::BallPtr& ball) {
    m_Made.erase(std::remove_if(m_Made.begin(), m_Made.end(), [](const auto& b) { return b->IsDead(); }),
                 m_Made.end());
    if (std::find(m_Made.begin(), m_Made.end(), ball) != m_Made.end()) return;
    CLevel::BallPtr copy = ball->Clone();
    if (!copy) return;
    const int before = level.EnumBalls();
    level.AddBall(copy);
    if (level.EnumBalls() == before) return;  // the level's ball limit refused it
    m_Made.push_back(copy);
    PlaySoundAt(ball->GetPos());
}

bool CBallTransformer::Load(const brio::core::CSettingsGroup& entry) {
    entry.ReadValue(L"ball_effect", m_BallEffect);
    entry.ReadValue(L"time", m_Time);
    return CSpecialObject::Load(entry);
}

void CBallTransformer::ActOn(CLevel& /*level*/, const CLevel::BallPtr& ball) {
    const std::wstring id = m_BallEffect + L"_impl";
    EffectPtr effect = CEffectsFactory::Instance().CreateAndLoadEffect(id);
    if (!effect) return;
    BallEffectPtr ballEffect(dynamic_cast<CBallEffect*>(effect.get()));
    if (!ballEffect) {
        brio::lua::GetLog().LogFormat(brio::core::Error, "Effect \"%s\" of a ball transformer is no ball effect",
                                      brio::misc::ToNarrowString(id).c_str());
        return;
    }
    ballEffect->SetTime(m_Time);
    ball->AddBallEffect(ballEffect);
    PlaySoundAt(ball->GetPos());
}

bool CBallDirectionChanger::Load(const brio::core::CSettingsGroup& entry) {
    entry.ReadValue(L"time", m_Time);
    entry.ReadValue(L"speed_up_time", m_SpeedUpTime);
    entry.ReadValue(L"speed_down_time", m_SpeedDownTime);
    entry.ReadValue(L"speed", m_Speed);
    return CSpecialObject::Load(entry);
}

void CBallDirectionChanger::ActOn(CLevel& /*level*/, const CLevel::BallPtr& ball) {
    ball->SetDirection(std::sin(m_Angle), -std::cos(m_Angle));
    CEffect* running = ball->FindEffect(CIncressBallSpeedEffect::Name);
    if (auto* boost = dynamic_cast<CIncressBallSpeedEffect*>(running)) {
        boost->SetDirectionChanger(this);
    } else if (!running) {
        ball->AddEffect(EffectPtr(new CIncressBallSpeedEffect(m_Time, ball->GetSpeed() * m_Speed, m_SpeedUpTime,
                                                              m_SpeedDownTime, this)));
    }
    PlaySoundAt(ball->GetPos());
}

}  // namespace tarn
