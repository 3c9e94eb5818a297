// The board effect base: its icon and the steering rule.
#include "game/effects/board_effect.h"

#include <cmath>

#include "game/world/ball.h"
#include "game/world/board.h"
#include "game/world/level.h"

namespace tarn {

bool CBoardEffect::Load(const brio::core::CSettingsGroup& group) {
    m_Icon = new CIconObject();
    m_Icon->Load(group);
    return CEffect::Load(group);
}

CBoard* AsBoard(CEffectOwner* owner) {
    return owner && &owner->GetTypeId() == &CBoard::ClassTypeId ? static_cast<CBoard*>(owner) : nullptr;
}

CBoard* CBoardEffect::GetBoard() const { return AsBoard(GetOwner()); }

CLevel* CBoardEffect::GetBoardLevel() const {
    CBoard* board = GetBoard();
    return board ? board->GetLevel() : nullptr;
}

void CBoardEffect::OnDetach() {
    if (!m_Icon) return;
    if (CLevel* level = GetBoardLevel()) level->GetIconsPanel().RemoveIcon(m_Icon);
}

void CBoardEffect::ShowIcon() {
    if (!m_Icon) return;
    if (CLevel* level = GetBoardLevel()) level->GetIconsPanel().AddIcon(m_Icon);
}

void CBoardEffect::ShowIconOf(CBoardEffect& newcomer) {
    if (m_Icon && !m_Icon->IsLeaving()) return;
    m_Icon = newcomer.m_Icon;
    ShowIcon();
}

CIconObject* CBoardEffect::SetIconValue(float value) {
    if (m_Icon) m_Icon->SetValue(value);
    return m_Icon.get();
}

brio::misc::Vector<float> SteerDirection(const brio::misc::Vector<float>& d, const brio::misc::Vector<float>& t,
                                         float step) {
    const float cross = d.x * t.y - d.y * t.x;
    const float a = cross >= 0 ? step : -step;
    const float c = std::cos(a);
    const float s = std::sin(a);
    return {d.x * c - d.y * s, d.x * s + d.y * c};
}

void SteerBall(CBall& ball, const brio::misc::Vector<float>& target, float step) {
    const brio::misc::Vector<float> next = SteerDirection(ball.GetDirection(), target, step);
    ball.SetDirection(next.x, next.y);
}

}  // namespace tarn
