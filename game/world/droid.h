// The droid: an automatic second board that runs along a line at its vertical offset from the board's
// (just below it, or above it). A trigger in the board's group kept in the level's bullets list; every
// ball that falls into it is put on the droid's top and bounced by the board's bounce rule at the
// droid's place, and the droid sinks a little as the board does; a rising ball passes it. It draws nothing itself: the droid effect that made it draws it and moves
// it sideways.
#pragma once

#include <vector>

#include <boost/intrusive_ptr.hpp>

#include "game/world/trigger_object.h"

namespace brio::core {
class CTimer;
}

namespace tarn {

class CBall;
class CBoard;

class CDroid : public CTriggerObject {
public:
    /// workSurfacePart bounds the hitting point (0 to 1 of the half width). The sink settings come
    /// from the board. The droid follows the board only while it is its level's live board: once the
    /// board is dead or replaced the droid forgets it and marks itself dead. (It holds no count of
    /// the board: the board holds the droid effect, which holds the droid.)
    CDroid(CBoard* board, float workSurfacePart, float verticalOffset);
    ~CDroid() override;

    brio::misc::Vector<float> GetPos() const override { return m_Pos; }
    /// The centre, the body moved there.
    void SetPos(float x, float y);
    /// Offset towards its target, the balls that fell in bounced, then the sink.
    void DoUpdate() override;
    /// A falling ball of the level's balls is bounced at the next update.
    void OnBallTrigger(physics::IPhysicsOwner& ball) override;

    /// The relative hitting point the droid moves towards (-work surface part .. +work surface part).
    void SetTargetOffset(float offset) { m_TargetOffset = offset; }
    float GetTargetOffset() const { return m_TargetOffset; }
    float GetCurrentOffset() const { return m_CurrentOffset; }
    float GetWorkSurfacePart() const { return m_WorkSurfacePart; }
    float GetDepth() const { return m_Depth; }
    int GetSinkState() const { return m_SinkState; }
    /// The board while it is the level's live one, else null (and the droid dead).
    CBoard* GetLiveBoard();
    const std::vector<boost::intrusive_ptr<CBall>>& GetHitBalls() const { return m_HitBalls; }

private:
    /// A new random target offset within the work surface.
    void Repoint();

    CBoard* m_Board;
    std::vector<boost::intrusive_ptr<CBall>> m_HitBalls;
    brio::core::CTimer* m_Timer = nullptr;
    brio::misc::Vector<float> m_Pos;
    float m_TargetOffset = 0;
    float m_CurrentOffset = 0;
    float m_OffsetSpeed = 0.5f;
    float m_WorkSurfacePart;
    float m_BaseY = 0;
    float m_MaxDownDeep = 20.0f;
    float m_DownSpeed = 0.05f;
    float m_UpSpeed = 0.03f;
    float m_Depth = 0;
    int m_SinkState = 0;
    float m_VerticalOffset;
};

}  // namespace tarn
