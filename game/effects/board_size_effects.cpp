#include "game/effects/board_size_effects.h"

#include "engine/core/settings_group.h"
#include "game/effects/effects_factory.h"
#include "game/world/board.h"
#include "game/world/level.h"
#include "game/common/game_timers.h"
#include "game/common/timer_names.h"

namespace tarn {

CBoardChangeSizeEffect::CBoardChangeSizeEffect(const std::wstring& name)
    : CTimerEffect(name, FindGameTimer(BonusMainTimerId)) {}

bool CBoardChangeSizeEffect::Load(const brio::core::CSettingsGroup& group) {
    if (group.IsValue(L"grow")) m_Grow = group.GetValue(L"grow") == L"true";
    group.ReadValue(L"time", m_RequiredTime);
    if (group.IsValue(L"bonus_id")) {
        m_Icon = new CIconObject();
        m_Icon->Load(group);
    }
    const bool loaded = CTimerEffect::Load(group);
    return m_RequiredTime > 0 && loaded;
}

bool CBoardChangeSizeEffect::OnAttach() {
    CTimerEffect::OnAttach();
    SetFinished();
    CBoard* board = AsBoard(GetOwner());
    if (!board) return false;
    const int index = board->GetSizeIndex();
    if (m_Grow ? index >= CBoard::StateCount - 1 : index <= 0) return false;
    board->SetSizeIndex(m_Grow ? index + 1 : index - 1, true);
    if (CLevel* level = board->GetLevel()) level->GetIconsPanel().AddTimedIcon(m_Icon, m_RequiredTime);
    return true;
}

bool CLifeLossEffect::Load(const brio::core::CSettingsGroup& group) {
    group.ReadValue(L"dead_board_alpha", m_DeadBoardAlpha);
    return CBoardEffect::Load(group);
}

bool CLifeLossEffect::OnAttach() {
    CBoard* board = GetBoard();
    if (!board || board->FindEffect(GetName())) return Refuse();
    for (const EffectPtr& effect : board->GetEffects())
        if (effect->GetName() != GetName()) effect->SetFinished();
    board->SetAlpha(m_DeadBoardAlpha);
    board->SetIgnorePhysObjects(true);
    return true;
}

void CLifeLossEffect::OnDetach() {
    if (CBoard* board = GetBoard()) {
        board->SetAlpha(255.0f);
        board->SetIgnorePhysObjects(false);
    }
}

void RegisterBoardChangeSizeEffect() {
    CEffectsFactory::Instance().Register(L"board_change_size_effect", [](const std::wstring& name) {
        return EffectPtr(new CBoardChangeSizeEffect(name));
    });
}

void RegisterLifeLossEffect() {
    CEffectsFactory::Instance().Register(
        L"life_loss_effect", [](const std::wstring& name) { return EffectPtr(new CLifeLossEffect(name)); });
}

}  // namespace tarn
