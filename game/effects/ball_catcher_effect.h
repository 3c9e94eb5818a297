// The ball catcher: a ball that hits the board is held on its surface, moving with it, until the
// player presses a mouse button; a press releases every held ball at the bounce angle of its place.
// Up to the slot count are held at once. It ends a balls magnet on the board, and a magnet ends it
// (its detach releases what it holds).
//
// Held balls are frozen (ball flag 2) from the update after the catch and placed on the board's
// surface every update and mouse move.
#pragma once

#include <list>

#include "engine/graphics/image.h"
#include "game/effects/board_effect.h"

namespace tarn {

class CBallCatcherEffect : public CBoardEffect {
public:
    static constexpr const wchar_t* Name = L"ball_catcher_effect";
    static constexpr int Order = 200;

    struct HeldBall {
        bool frozen = false;
        /// Place on the board, -1 the left end to 1 the right end.
        float relative = 0;
        boost::intrusive_ptr<CBall> ball;
        /// The board's surface offset at the place, 0 or more.
        float surfaceOffset = 0;
    };

    explicit CBallCatcherEffect(const std::wstring& name = std::wstring());

    bool Load(const brio::core::CSettingsGroup& group) override;
    /// Finishes the board's balls magnet; beside another catcher hands it the slots (reviving it
    /// when it has finished) and is refused.
    bool OnAttach() override;
    void Update() override;
    /// The catcher's picture at both ends of the board, then the held balls over it.
    void PostDraw(brio::graphics::CRenderer& renderer) override;
    /// Releases the held balls.
    void OnDetach() override;
    void OnMouseMove(const brio::misc::Vector<float>& point) override;
    void OnButtonDown(const brio::misc::Vector<float>& point) override;
    void OnButtonUp(const brio::misc::Vector<float>& point) override;
    /// Holds the ball unless a button is held, every slot is taken or the ball is not in play.
    void OnBallHitBoard(CBall& ball) override;

    /// Every held ball onto the board's surface at its place.
    void PlaceHeldBalls();
    /// Every held ball unfrozen, lifted by 1 and sent off at the bounce angle of its place.
    void ReleaseBalls();

    int GetBallSlots() const { return m_BallSlots; }
    void SetBallSlots(int slots) { m_BallSlots = slots < 1 ? 1 : slots; }
    const std::list<HeldBall>& GetHeldBalls() const { return m_HeldBalls; }

private:
    int m_BallSlots = 1;
    std::list<HeldBall> m_HeldBalls;
    bool m_ButtonHeld = false;
    /// Pressed since the last update: a press and release within one update lets go too.
    bool m_Pressed = false;
    brio::graphics::CImage m_CatcherImage;
    brio::misc::Vector<float> m_CatcherOffset;
    bool m_IconShown = false;
    std::wstring m_Sound;
};

void RegisterBallCatcherEffect();

}  // namespace tarn
