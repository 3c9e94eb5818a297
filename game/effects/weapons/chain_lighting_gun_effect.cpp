#include "game/effects/weapons/chain_lighting_gun_effect.h"

#include <cmath>

#include "engine/core/settings_group.h"
#include "engine/core/timer.h"
#include "engine/graphics/renderer.h"
#include "game/effects/board_effect_helpers.h"
#include "game/effects/effect_values.h"
#include "game/fx/sound_player.h"
#include "game/world/board.h"
#include "game/world/brick.h"
#include "game/common/game_timers.h"
#include "game/world/level.h"
#include "game/common/timer_names.h"
#include "game/world/world_random.h"

namespace tarn {

using brio::misc::Vector;
using Bolt = CChainLightingGunEffect::CChainLightingEffect;

namespace {
constexpr const char* Kind = "chain lightning gun";
}

// ---- bolt ----

Bolt::CChainLightingEffect() : CEffect(Name), m_Countdown(FindGameTimer(BonusMainTimerId)) {}

bool Bolt::Load(const brio::core::CSettingsGroup& group) {
    ReadEffectNumber(group, L"min_lighting_step", m_MinStep);
    ReadEffectNumber(group, L"max_lighting_step", m_MaxStep);
    if (group.IsValue(L"use_border_as_last_point")) m_EndAtBorder = group.GetValue(L"use_border_as_last_point") == L"true";
    ReadEffectNumber(group, L"vertical_hit_radius", m_HalfWidth);
    group.ReadValue(L"sound", m_Sound);
    ReadEffectNumber(group, L"steps_limit", m_StepsLimit);
    m_HalfWidth = std::max(m_HalfWidth, 0.0f);
    m_StepsLimit = std::max(m_StepsLimit, 0);
    ReadEffectNumber(group, L"creation_new_point_delay", m_CreationDelay);
    m_CreationDelay = std::max(m_CreationDelay, 0.0f);
    ReadEffectNumber(group, L"destroy_last_point_delay", m_ExpiryDelay);
    m_ExpiryDelay = std::max({m_ExpiryDelay, 0.0f, m_CreationDelay});
    ReadOffset(group, L"board_lighting_point_offset", m_BoardOffset);
    m_Countdown.Load(group);
    return CEffect::Load(group);
}

CLevel* Bolt::Level() const { return dynamic_cast<CLevel*>(GetOwner()); }

bool Bolt::Holds(const CBrick* brick) const {
    for (const Point& point : m_Points)
        if (point.brick.get() == brick) return true;
    for (const auto& struck : m_StruckImmortal)
        if (struck.get() == brick) return true;
    return false;
}

void Bolt::AddPoint(Point point, bool withSegment) {
    if (withSegment && !m_Points.empty()) point.segment = new CLightingDraw(m_Points.front().pos, point.pos);
    m_Points.push_front(std::move(point));
}

bool Bolt::OnAttach() {
    m_Countdown.Start();
    CLevel* level = Level();
    CBoard* board = level ? level->GetBoard() : nullptr;
    if (!board) return true;
    const Vector<float> from = board->GetPos() + m_BoardOffset;
    AddPoint({BoardPoint, from, nullptr, board, nullptr}, false);
    const CLevel::BrickPtr* lowest = nullptr;
    float best = -1.0f;
    for (const CLevel::BrickPtr& brick : level->GetBricks()) {
        const Vector<float> c = brick->GetPos();
        if (c.x > board->GetPos().x - m_HalfWidth && c.x < board->GetPos().x + m_HalfWidth && c.y > best) {
            best = c.y;
            lowest = &brick;
        }
    }
    if (lowest)
        AddPoint({BrickPoint, (*lowest)->GetPos(), *lowest, nullptr, nullptr}, true);
    else
        AddPoint({BorderPoint, {board->GetPos().x, 0}, nullptr, nullptr, nullptr}, true);
    return true;
}

void Bolt::AddNextPoint() {
    CLevel* level = Level();
    if (!level) return;
    // The head: the newest live point before a break, else the first expired one.
    Vector<float> origin;
    Vector<float> firstExpired;
    bool passedLive = false;
    bool passedExpired = false;
    for (auto it = m_Points.rbegin(); it != m_Points.rend(); ++it) {
        if (!it->expired) {
            origin = it->pos;
            passedLive = true;
            if (passedExpired) break;
        } else {
            if (passedLive) break;
            if (!passedExpired) firstExpired = it->pos;
            passedExpired = true;
        }
    }
    if (!passedLive) origin = passedExpired ? firstExpired : Vector<float>();

    const float step = m_MinStep + DrawUnit() * (m_MaxStep - m_MinStep);
    const float w = level->GetRect().width;
    const float h = level->GetRect().height;
    const CLevel::BrickPtr* chosen = nullptr;
    float best = 0;
    for (const CLevel::BrickPtr& brick : level->GetBricks()) {
        if (brick->IsFlag(CBrick::FlagImmortal) || Holds(brick.get())) continue;
        const Vector<float> c = brick->GetPos();
        if (c.x < 0 || c.x > w || c.y < 0 || c.y > h) continue;
        const float miss = std::fabs(step - std::sqrt((c - origin).ModSqr()));
        if (!chosen || miss < best) {
            chosen = &brick;
            best = miss;
        }
    }
    if (chosen) {
        AddPoint({BrickPoint, (*chosen)->GetPos(), *chosen, nullptr, nullptr}, true);
    } else if (m_EndAtBorder) {
        const float wall = origin.x > w / 2 ? w : 0.0f;
        const Vector<float> at = std::fabs(wall - origin.x) < std::fabs(origin.y) ? Vector<float>(wall, origin.y)
                                                                                  : Vector<float>(origin.x, 0);
        // Drawn like the first strike's border point.
        AddPoint({BorderPoint, at, nullptr, nullptr, nullptr}, true);
    }
    if (m_Points.empty())
        CSoundPlayer::Instance().Play(m_Sound);
    else
        CSoundPlayer::Instance().PlayAt(m_Sound, m_Points.front().pos);
}

void Bolt::Update() {
    const float left = m_Countdown.GetTime();
    if (left <= 0 && m_Points.empty()) {
        SetFinished();
        return;
    }
    const float dt = m_Countdown.GetTimer() ? std::fabs(m_Countdown.GetTimer()->GetFrameDelta()) : 0.0f;
    m_SinceNewPoint += dt;
    m_SinceExpiry += dt;

    int live = 0;
    for (Point& point : m_Points) {
        if (point.kind == BrickPoint && point.brick) {
            point.pos = point.brick->GetPos();
            if (point.brick->IsDead()) point.expired = true;
        } else if (point.kind == BoardPoint && point.board) {
            point.pos = point.board->GetPos() + m_BoardOffset;
            if (point.board->IsDead()) point.expired = true;
        }
        live += point.expired ? 0 : 1;
    }

    if (m_StepsMade < m_StepsLimit && left > 0) {
        if (m_SinceNewPoint > m_CreationDelay || live < 2) {
            AddNextPoint();
            ++m_StepsMade;
            m_SinceNewPoint = 0;
        }
        if (live == 0) {
            AddNextPoint();
            AddNextPoint();
            ++m_StepsMade;
            m_SinceNewPoint = 0;
        }
    }

    if (!m_Points.empty() && (m_SinceExpiry > m_ExpiryDelay || (left < 0 && m_Points.size() == 1))) {
        Point& oldest = m_Points.back();
        oldest.expired = true;
        if (oldest.kind == BrickPoint && oldest.brick) {
            if (oldest.brick->IsFlag(CBrick::FlagImmortal))
                m_StruckImmortal.push_back(oldest.brick);
            else
                oldest.brick->SetDead(true);
        }
        m_SinceExpiry = 0;
    }

    if (m_Points.size() > 1) {
        auto older = m_Points.rbegin();
        for (auto newer = std::next(older); newer != m_Points.rend(); ++older, ++newer)
            if (older->expired && newer->segment) newer->segment->ReleaseParticles(Level(), ReleaseLayer);
    }
    m_Points.remove_if([](const Point& point) { return point.expired; });
    if (!m_Points.empty() && m_Points.front().kind == BorderPoint) m_Countdown.SetTime(0);

    if (m_Points.size() > 1) {
        auto older = m_Points.rbegin();
        for (auto newer = std::next(older); newer != m_Points.rend(); ++older, ++newer) {
            if (!newer->segment) continue;
            if (newer->segment->GetStart() != older->pos || newer->segment->GetEnd() != newer->pos)
                newer->segment->SetEnds(older->pos, newer->pos);
            newer->segment->UpdateParticles();
        }
    }
}

void Bolt::PostDraw(brio::graphics::CRenderer& renderer) {
    if (m_Points.size() < 2) return;
    for (auto it = std::next(m_Points.rbegin()); it != m_Points.rend(); ++it)
        if (!it->expired && it->segment) it->segment->Draw(renderer);
}

// ---- gun ----

bool CChainLightingGunEffect::Load(const brio::core::CSettingsGroup& group) {
    if (group.IsValue(L"effect_image_chain_lighting"))
        LoadEffectImage(m_Image, group.GetValue(L"effect_image_chain_lighting"), Kind);
    ReadOffset(group, L"effect_image_chain_lighting_offset", m_ImageOffset);
    m_Description = std::make_shared<brio::core::CSettingsGroup>();
    group.CopyTo(*m_Description);
    return CWeaponEffect::Load(group);
}

void CChainLightingGunEffect::Fire() {
    CLevel* level = GetBoardLevel();
    if (!level || !m_Description) return;
    boost::intrusive_ptr<CChainLightingEffect> bolt(new CChainLightingEffect());
    bolt->Load(*m_Description);
    level->AddEffect(bolt);
}

void CChainLightingGunEffect::PostDraw(brio::graphics::CRenderer& renderer) {
    const CBoard* board = GetBoard();
    if (IsFinished() || !board) return;
    renderer.PushState();
    ApplyCreationFade(renderer);
    const float x = board->GetPos().x - std::trunc(m_Image.GetRect().width * 0.5f) + m_ImageOffset.x;
    const float y = board->GetPos().y - board->GetSinkDepth() - board->GetSize().y / 2 + m_ImageOffset.y;
    m_Image.DrawTransformed(&renderer, brio::misc::MatrixTranslation(x, y));
    renderer.PopState();
}

}  // namespace tarn
