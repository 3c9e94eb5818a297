#include "game/effects/droid_effect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/settings_group.h"
#include "engine/graphics/renderer.h"
#include "game/effects/board_effect_helpers.h"
#include "game/effects/effects_factory.h"
#include "game/physics/physics_body.h"
#include "game/world/ball.h"
#include "game/world/board.h"
#include "game/world/droid.h"
#include "game/common/game_timers.h"
#include "game/world/level.h"
#include "game/common/setting_flag.h"
#include "game/common/timer_names.h"
#include "game/world/world_random.h"

namespace tarn {

using brio::misc::Vector;

CDroidEffect::CDroidEffect(const std::wstring& name)
    : CBoardEffect(name), m_Timer(FindGameTimer(BonusMainTimerId)) {}

CDroidEffect::~CDroidEffect() { ReleaseDroid(); }

bool CDroidEffect::Load(const brio::core::CSettingsGroup& group) {
    const struct {
        const wchar_t* key;
        float* field;
    } keys[] = {{L"time", &m_Time},
                {L"max_droid_speed", &m_MaxDroidSpeed},
                {L"blink_time", &m_BlinkTime},
                {L"blink_show_time", &m_BlinkShowTime},
                {L"blink_invisible_time", &m_BlinkInvisibleTime},
                {L"visible_alpha", &m_VisibleAlpha},
                {L"invisible_alpha", &m_InvisibleAlpha},
                {L"work_surface_part", &m_WorkSurfacePart},
                {L"vertical_offset", &m_VerticalOffset},
                {L"min_repoint_interval", &m_MinRepointInterval},
                {L"max_repoint_interval", &m_MaxRepointInterval}};
    for (const auto& key : keys) group.ReadValue(key.key, *key.field);
    m_WorkSurfacePart = std::clamp(m_WorkSurfacePart, 0.0f, 1.0f);
    return CBoardEffect::Load(group);
}

bool CDroidEffect::OnAttach() {
    m_Time *= GreenBonusFactor();
    m_Timer.Start();
    CBoard* board = GetBoard();
    CLevel* level = GetBoardLevel();
    if (!board || !level) return Refuse();
    if (auto* running = FindSameNamed<CDroidEffect>()) {
        running->SetTime(running->GetTime() + m_Time);
        return Refuse();
    }
    ShowIcon();
    m_Droid = new CDroid(level->GetBoard(), m_WorkSurfacePart, m_VerticalOffset);
    const Vector<float> at = board->GetPos();
    m_Droid->SetPos(at.x, at.y + m_VerticalOffset);
    m_Droid->GetBody().CreateShape(physics::ShapeBox, board->GetSize());
    level->AddBullet(m_Droid);
    return true;
}

CBall* CDroidEffect::ChooseTarget() const {
    CBoard* board = GetBoard();
    CLevel* level = GetBoardLevel();
    if (!board || !level) return nullptr;
    // Above the board and above the droid: a ball under a droid that runs over the board is the board's.
    float top = board->GetPos().y - board->GetSize().y / 2;
    if (m_Droid) top = std::min(top, m_Droid->GetPos().y - board->GetSize().y / 2);
    const float limit = top - 5;
    CBall* chosen = nullptr;
    for (const CLevel::BallPtr& ball : level->GetBalls()) {
        if (ball->IsFrozen()) continue;
        const float y = ball->GetPos().y;
        if (y < limit && (!chosen || y > chosen->GetPos().y)) chosen = ball.get();
    }
    return chosen && chosen->GetPos().y > 0 ? chosen : nullptr;
}

void CDroidEffect::Update() {
    const float a = m_Timer.GetTime();
    if (a > m_Time) {
        if (m_Droid) m_Droid->SetDead(true);
        SetFinished();
        return;
    }
    CBoard* board = GetBoard();
    CLevel* level = GetBoardLevel();
    if (!m_Droid || !board || !level) return;
    if (a > m_NextRepointTime) {
        m_Droid->SetTargetOffset((1 - 2 * DrawUnit()) * m_WorkSurfacePart);
        m_NextRepointTime += m_MinRepointInterval + DrawUnit() * (m_MaxRepointInterval - m_MinRepointInterval);
    }
    SetIconValue((m_Time - a) / 1000);
    const Vector<float> size = board->GetSize();
    if (m_Droid->GetBody().GetSize() != size) m_Droid->GetBody().CreateShape(physics::ShapeBox, size);
    if (CBall* target = ChooseTarget()) {
        if (!m_TargetBall || m_TargetBall->IsDead() || m_TargetBall.get() != target) {
            m_TargetBall = target;
            m_Droid->SetTargetOffset((1 - 2 * DrawUnit()) * m_WorkSurfacePart);
        }
        const float width = level->GetRect().width;
        float wanted = target->GetPos().x - size.x * m_Droid->GetCurrentOffset() / 2;
        wanted = std::max(size.x / 2, std::min(wanted, width - size.x / 2));
        const Vector<float> pos = m_Droid->GetPos();
        const float dx = wanted - pos.x;
        if (std::fabs(dx) > 0.001f) {
            const float reach = m_MaxDroidSpeed * FrameTime(m_Timer) / 1000;
            m_Droid->SetPos(pos.x + (dx > 0 ? 1.0f : -1.0f) * std::min(std::fabs(dx), reach), pos.y);
        }
    }
    const Vector<float> pos = m_Droid->GetPos();
    CBoardParticleSystems::Update(pos.x, pos.y, size.x, size.y, m_Droid->GetDepth());
}

float CDroidEffect::GetDroidAlpha() const {
    const float remaining = m_Time - m_Timer.GetTime();
    const int period = static_cast<int>(m_BlinkShowTime + m_BlinkInvisibleTime);
    // Without a blink period the droid does not blink.
    if (remaining < m_BlinkTime && period > 0) {
        const int b = static_cast<int>(remaining) % period;
        if (static_cast<float>(b) < m_BlinkInvisibleTime) return m_InvisibleAlpha;
    }
    return m_VisibleAlpha;
}

void CDroidEffect::PreDraw(brio::graphics::CRenderer& renderer) {
    CBoard* board = GetBoard();
    if (!m_Droid || !board) return;
    const Vector<float> pos = m_Droid->GetPos();
    const float depth = m_Droid->GetDepth();
    renderer.PushState();
    brio::graphics::CRendererStateGuard guard(&renderer);
    renderer.SetColor({250, 250, 250, static_cast<int>(GetDroidAlpha())});
    board->DrawPiecesShadow(renderer, pos.x, pos.y, depth);
    board->DrawPieces(renderer, pos.x, pos.y, depth);
    DrawFlames(renderer);
    if (IsDebugRender()) {
        const float hit = pos.x + board->GetSize().x * m_Droid->GetCurrentOffset() / 2;
        renderer.RenderLine({hit, pos.y - 30}, {hit, pos.y + 30}, {0, 255, 0, 255});
    }
}

void CDroidEffect::PostDraw(brio::graphics::CRenderer& renderer) {
    CBoard* board = GetBoard();
    if (board && IsDebugRender()) DrawCross(renderer, board->GetPos(), 25, {255, 0, 0, 255});
}

void CDroidEffect::ReleaseDroid() {
    if (m_Droid) m_Droid->SetDead(true);
    m_Droid.reset();
}

void CDroidEffect::OnDetach() {
    ReleaseDroid();
    m_TargetBall.reset();
    CBoardEffect::OnDetach();
}

void RegisterDroidEffect() {
    CEffectsFactory::Instance().Register(
        L"droid_effect", [](const std::wstring& name) { return EffectPtr(new CDroidEffect(name)); });
}

}  // namespace tarn
