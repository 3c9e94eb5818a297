// The effect every board starts with: it brings a new ball onto the board, keeps it lying there while
// the player moves the board and launches it at the next update after a press of the mouse button.
// While it is on the board the level counts no ball as lost.
//
//   board->AddBoardEffect(new CStartLevelBoardEffect(true));  // at level start, with the appearing
#pragma once

#include "game/effects/board_effect.h"

namespace brio::core {
class CTimer;
}

namespace tarn {

class CBall;

class CStartLevelBoardEffect : public CBoardEffect {
public:
    static constexpr const wchar_t* Name = L"start_level_board_effect";
    static constexpr int Order = 200;
    enum State { StateWaiting = 0, StateLying = 1, StateLaunching = 2 };

    /// withOccurrence: the new ball plays its appearing effect. The timer runs under "game".
    explicit CStartLevelBoardEffect(bool withOccurrence, const std::wstring& name = Name);
    ~CStartLevelBoardEffect() override;

    void Update() override;
    /// Launches a ball still lying on the board.
    void OnDetach() override;
    void OnMouseMove(const brio::misc::Vector<float>& point) override;
    void OnButtonDown(const brio::misc::Vector<float>& point) override;

    void SetAppearDelay(float ms) { m_AppearDelay = ms; }
    int GetState() const { return m_State; }
    CBall* GetBall() const { return m_Ball.get(); }

    /// Seats the ball on the board at Constants/board "start_ball_offset".
    void PlaceBall();
    /// Unfreezes the ball and sends it off the board at the difficulty's start speed; forgets it.
    void LaunchBall();

private:
    void CreateBall();

    int m_State = StateWaiting;
    boost::intrusive_ptr<CBall> m_Ball;
    float m_AppearDelay = 0;
    brio::core::CTimer* m_Timer = nullptr;
    bool m_WithOccurrence;
};

}  // namespace tarn
