// Two board effects that change the board itself. The board size effect makes the board one size
// larger or smaller and ends at once; the life loss effect turns the board into a pale ghost that the
// balls fall through and cancels everything else the board carries, until it is removed.
//
//   board->AddEffectByOrder(factory.CreateAndLoadEffect(L"board_grow"));  // one step, then gone
#pragma once

#include "game/effects/board_effect.h"
#include "game/effects/timer_effect.h"

namespace tarn {

class CBoardChangeSizeEffect : public CTimerEffect {
public:
    explicit CBoardChangeSizeEffect(const std::wstring& name = std::wstring());

    /// `grow` ("true" grows, any other text shrinks) and `time`; true only for a time above 0. The
    /// factory attaches the effect whatever this answers.
    bool Load(const brio::core::CSettingsGroup& group) override;
    /// One size step on the board, its icon shown for the time, then finished; refused at the end of
    /// the size range or off a board.
    bool OnAttach() override;
    void Update() override {}

    bool IsGrow() const { return m_Grow; }

private:
    float m_RequiredTime = 0;
    bool m_Grow = true;
    /// Shown in the level's icons panel for `time` after the step (the size stays once changed).
    IconPtr m_Icon;
};

class CLifeLossEffect : public CBoardEffect {
public:
    explicit CLifeLossEffect(const std::wstring& name = std::wstring()) : CBoardEffect(name) {}

    /// `dead_board_alpha` (100 when missing), then the base.
    bool Load(const brio::core::CSettingsGroup& group) override;
    /// Refused beside another of its name; else finishes every other effect of the board, which turns
    /// pale and lets balls, bonuses and gems through.
    bool OnAttach() override;
    /// Full opacity and collisions again.
    void OnDetach() override;

    float GetDeadBoardAlpha() const { return m_DeadBoardAlpha; }

private:
    float m_DeadBoardAlpha = 100.0f;
};

void RegisterBoardChangeSizeEffect();
void RegisterLifeLossEffect();

}  // namespace tarn
