#include "game/effects/ball_drop_effects.h"

#include "engine/core/log.h"
#include "engine/core/settings_group.h"
#include "engine/graphics/renderer.h"
#include "game/common/game_utils.h"
#include "game/common/setting_flag.h"
#include "game/effects/effect_owner.h"
#include "game/effects/effect_values.h"
#include "game/fx/sound_player.h"
#include "game/level_data/brick_template_sets.h"
#include "game/level_data/campaign.h"
#include "game/level_data/level_object.h"
#include "game/player/player.h"
#include "game/world/ball.h"
#include "game/world/bonus.h"
#include "game/world/brick.h"
#include "game/world/level.h"

namespace tarn {

using brio::misc::Vector;

bool CDropBallEffect::Load(const brio::core::CSettingsGroup& group) {
    ReadEffectNumber(group, L"num_bonus_in_ball", m_Drops);
    ReadEffectNumber(group, L"time_interval", m_Interval);
    group.ReadValue(L"sound", m_Sound);
    return CEffect::Load(group);
}

bool CDropBallEffect::OnAttach() {
    CBallEffect::OnAttach();
    if (auto* running = dynamic_cast<CDropBallEffect*>(GetOwner()->FindEffect(GetName()))) {
        running->m_Drops += m_Drops;
        SetFinished();
        return false;
    }
    if (!GetBall()) return false;
    SetTime(m_Interval);
    return true;
}

void CDropBallEffect::Update() {
    CBall* ball = GetBall();
    if (!ball || GetTime() < m_Interval) return;
    ++m_DropsMade;
    Drop(*ball);
    if (m_DropsMade == m_Drops)
        SetFinished();
    else
        SetTime(0);
}

void CDropBallEffect::PostDraw(brio::graphics::CRenderer& renderer) {
    const CBall* ball = GetBall();
    if (!ball || !IsDebugRender()) return;
    const Vector<float> p = ball->GetPos();
    renderer.RenderLine(p + Vector<float>(-25, -25), p + Vector<float>(25, 25), brio::graphics::Color(0, 255, 255, 255));
}

void CDropBallEffect::CopyDrops(const CDropBallEffect& other) {
    CopyFrom(other);
    m_Drops = other.m_Drops;
    m_DropsMade = other.m_DropsMade;
    m_Interval = other.m_Interval;
}

bool CBonusDropBallEffect::Load(const brio::core::CSettingsGroup& group) {
    group.ReadValue(L"bonus_id", m_BonusId);
    ReadEffectNumber(group, L"bonus_fall_velocity", m_FallVelocity);
    return CDropBallEffect::Load(group);
}

void CBonusDropBallEffect::Drop(CBall& ball) {
    CSoundPlayer::Instance().PlayAt(m_Sound, ball.GetPos());
    if (CLevel* level = ball.GetLevel()) level->AddBonus(new CBonus(m_BonusId, ball.GetPos(), m_FallVelocity, true));
}

BallEffectPtr CBonusDropBallEffect::Clone() const {
    boost::intrusive_ptr<CBonusDropBallEffect> copy(new CBonusDropBallEffect(GetName()));
    copy->CopyDrops(*this);
    copy->m_BonusId = m_BonusId;
    copy->m_FallVelocity = m_FallVelocity;
    return copy;
}

Vector<float> CBonusBrickBallEffect::PlaceBehind(const Vector<float>& p, const Vector<float>& direction, float r,
                                                 int shape, const Vector<float>& size) {
    const Vector<float> b(-direction.x, -direction.y);
    Vector<float> o;
    if (shape == physics::ShapeBox)
        o = {b.x * 1.2f * (size.x / 2 + r), b.y * 1.2f * (size.y / 2 + r)};
    else if (shape == physics::ShapeTriangle)
        o = b * (size.x + r);
    else
        o = b * (size.x / 2 + r);
    return p + o * 1.5f;
}

BrickTemplatePtr CBonusBrickBallEffect::FindBrickTemplate(const le::CCampaign* campaign) {
    const std::wstring fallback = le::CCampaign::DefaultBonusBrickTemplate;
    const std::wstring named = campaign ? campaign->GetBonusBrickTemplate() : fallback;
    if (BrickTemplatePtr found = CBrickTemplateSets::Instance().FindTemplate(named)) return found;
    BrickTemplatePtr found;
    if (named != fallback) found = CBrickTemplateSets::Instance().FindTemplate(fallback);
    GetLuaLogChannel().LogString(
        brio::core::Warning, L"Bonus brick: no brick template \"" + named + L"\"; " +
                                 (found ? L"the default \"" + fallback + L"\" is laid" : L"none is laid"));
    return found;
}

void CBonusBrickBallEffect::Drop(CBall& ball) {
    CLevel* level = ball.GetLevel();
    if (!level) return;
    const Vector<float> p = ball.GetPos();
    const BrickTemplatePtr found =
        FindBrickTemplate(level->GetPlayer() ? level->GetPlayer()->GetCampaign() : nullptr);
    if (!found) return;
    le::Brick record;
    record.SetTemplate(*found);
    record.Pos = p;
    record.Bonuses = level->GetBrickBonuses();
    boost::intrusive_ptr<CBrick> brick(new CBrick(level));
    level->AddBrick(brick);
    if (!brick->InitFromTemplate(record)) {
        // A brick that could not be made leaves the level again.
        brick->SetDead(true);
        return;
    }
    const physics::CPhysicsBody& body = brick->GetBody();
    const Vector<float> at =
        PlaceBehind(p, ball.GetDirection(), ball.GetBody().GetWidth() / 2, body.GetShapeKind(), body.GetSize());
    CSoundPlayer::Instance().PlayAt(m_Sound, p);
    brick->SetPos(at.x, at.y);
}

BallEffectPtr CBonusBrickBallEffect::Clone() const {
    boost::intrusive_ptr<CBonusBrickBallEffect> copy(new CBonusBrickBallEffect(GetName()));
    copy->CopyDrops(*this);
    return copy;
}

}  // namespace tarn
