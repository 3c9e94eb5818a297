// The player's board: the paddle at the bottom of the field. A trigger box in the board's group whose
// width comes from one of five size states (tiny to giant); a size change plays the growth pictures
// between the states, and a ball hit makes the board sink for a moment and rise again.
//
//   board->Load(templateGroup);   // pictures, widths and delays of the five states
//   board->SetSizeIndex(3, false); // grows towards "big" over the states' delays
//   ... each frame: board->Update();
#pragma once

#include <array>
#include <list>
#include <string>
#include <vector>

#include "engine/graphics/image.h"
#include "game/effects/board_effect.h"
#include "game/physics/physics_body.h"
#include "game/world/board_particle_systems.h"
#include "game/world/level_object.h"

namespace brio::core {
class CSettingsGroup;
class CTimer;
}  // namespace brio::core

namespace tarn {

class CBoard : public CLevelObject, public CBoardParticleSystems {
public:
    static const TypeId ClassTypeId;
    static constexpr std::int32_t RenderLayer = 205;
    static constexpr int StateCount = 5;
    static constexpr float TopHeight = 13;
    static constexpr float BottomHeight = 27;

    struct SizeState {
        std::wstring name;
        /// Frames show the growth from the state below into this one; at rest the last frame.
        brio::graphics::CImage picture;
        brio::graphics::CImage topPicture;
        float width = 0;
        /// Milliseconds of the change from this state to the next; 0 for the last state.
        float delay = 0;
        /// Frames of the next state's picture; 0 when it is not known.
        std::int32_t frameCount = 0;
    };

    /// The sink cycle: at rest, going down, coming up.
    enum SinkState { SinkRest = 0, SinkDown = 1, SinkUp = 3 };

    /// A box of 50 by 50 at (512, base y), a trigger in the board's group.
    explicit CBoard(CLevel* level = nullptr);
    ~CBoard() override;
    CBoard(const CBoard&) = delete;
    CBoard& operator=(const CBoard&) = delete;

    const TypeId& GetTypeId() const override { return ClassTypeId; }
    physics::CPhysicsBody& GetBody() { return m_Body; }
    /// The effect owner's per-frame step; the flames' update takes the board's place and size.
    using CEffectOwner::Update;
    using CBoardParticleSystems::Update;

    /// Reads a board template: side pictures, offset points, the five states and the starting size.
    bool Load(const brio::core::CSettingsGroup& group);
    /// The target size; apply sets the box to that size at once.
    void SetSizeIndex(int index, bool apply);
    int GetSizeIndex() const { return m_TargetSize; }
    /// The body's box size.
    brio::misc::Vector<float> GetSize() const { return m_Body.GetSize(); }
    brio::misc::Vector<float> GetPos() const override { return m_Pos; }
    /// Stores the centre and moves the body there kinematically.
    void SetPos(float x, float y);
    void SetAlpha(float alpha) { m_Alpha = alpha; }
    float GetAlpha() const { return m_Alpha; }
    /// A ball touched the board: the board effects hear of it, the hit sounds and the board sinks
    /// (again from its present depth).
    void OnBallHit(physics::IPhysicsOwner& ball) override;
    /// The direction a ball at ballPos leaves a board at boardPos in: straight up at the centre,
    /// tilted towards the side hit, never flatter than the "min_angle" of the board's bounce settings.
    brio::misc::Vector<float> GetBounceDirection(const brio::misc::Vector<float>& ballPos,
                                                 const brio::misc::Vector<float>& boardPos) const override;
    /// Height offset of the top surface at r, -1 the left end to 1 the right end.
    float GetSurfaceOffset(float r) const;
    /// Moves the board under the mouse: the mouse's x across the level maps onto the centres that keep
    /// the board the side margin away from both sides; reaching a side sounds once.
    void MoveTo(const brio::misc::Vector<float>& mouse);
    /// Attaches the effect by its order key and, when accepted, lists it for input and hits.
    bool AddBoardEffect(const BoardEffectPtr& effect);
    const std::list<BoardEffectPtr>& GetBoardEffects() const { return m_BoardEffects; }
    /// Lists an effect of this board for input and hits again when a finished one is revived after
    /// it was dropped from the list; nothing for one listed or not on this board.
    void RelistBoardEffect(CBoardEffect* effect);
    /// Balls, boards, bonuses and gems pass through the board (true) or follow the rule table again.
    void SetIgnorePhysObjects(bool ignore);

    /// The per-frame step on the board's timer.
    void DoUpdate() override;
    /// One update of dt milliseconds: size progress, box, level bounds and sink.
    void Advance(float dt);
    void DoDraw(brio::graphics::CRenderer& renderer) override;
    void DoDrawShadow(brio::graphics::CRenderer& renderer) override;
    /// The board's pictures for centre (x, y) sunk by depth.
    void DrawPieces(brio::graphics::CRenderer& renderer, float x, float y, float depth);
    void DrawPiecesShadow(brio::graphics::CRenderer& renderer, float x, float y, float depth);

    SizeState& GetState(int index) { return m_States[static_cast<std::size_t>(index)]; }
    /// The box size of a size index (state width plus both sides, 40 high).
    static brio::misc::Vector<float> GetTableSize(int index);
    /// Rebuilds the size table from the states and the side widths.
    void RebuildSizeTable();
    int GetCurrentState() const { return m_CurrentState; }
    float GetTransitionTime() const { return m_TransitionTime; }
    void SetTransitionTime(float t) { m_TransitionTime = t; }
    float GetCurrentWidth() const { return m_CurrentWidth; }
    float GetBaseY() const { return m_BaseY; }
    float GetSinkDepth() const { return m_SinkDepth; }
    int GetSinkState() const { return m_SinkState; }
    float GetSinkMaxDepth() const { return m_SinkMaxDepth; }
    float GetSinkDownSpeed() const { return m_SinkDownSpeed; }
    float GetSinkUpSpeed() const { return m_SinkUpSpeed; }
    float GetSideMargin() const { return m_SideMargin; }
    void SetSideMargin(float margin) { m_SideMargin = margin; }
    float GetCommonOffsetY() const { return m_CommonOffsetY; }
    const std::vector<brio::misc::Vector<float>>& GetOffsetPoints() const { return m_OffsetPoints; }
    float GetLeftSideWidth() const { return m_LeftSideWidth; }
    float GetRightSideWidth() const { return m_RightSideWidth; }
    /// Drawing counts, for tests.
    int GetDrawCount() const { return m_DrawCount; }

    /// The level has been won and its balls rest: the board tells its effects.
    virtual void OnLevelFinished();
    // Mouse input the level passes on, in level coordinates; the board effects get it in list order.
    virtual void OnMouseMove(const brio::misc::Vector<float>& position);
    virtual void OnButtonDown(const brio::misc::Vector<float>& position);
    virtual void OnButtonUp(const brio::misc::Vector<float>& position);

private:
    void DropFinishedBoardEffects();
    /// Calls f on each listed board effect, in list order, on a copy of the list.
    template <class F>
    void ForEachBoardEffect(F f) {
        const std::list<BoardEffectPtr> effects(m_BoardEffects);
        for (const BoardEffectPtr& effect : effects) f(*effect);
    }
    void AdvanceSize(float dt);
    void AdvanceSink(float dt);
    void DrawPicture(brio::graphics::CRenderer& renderer, brio::graphics::CImage& image, float x, float y,
                     bool shadow);
    void DrawAll(brio::graphics::CRenderer& renderer, float x, float y, float depth, bool shadow);

    physics::CPhysicsBody m_Body;
    brio::misc::Vector<float> m_Pos{512, 700};
    int m_TargetSize = 0;
    std::vector<brio::misc::Vector<float>> m_OffsetPoints;
    brio::core::CTimer* m_Timer = nullptr;
    brio::graphics::CImage m_LeftSide, m_RightSide, m_LeftSideTop, m_RightSideTop;
    float m_LeftSideWidth = 0;
    float m_RightSideWidth = 0;
    std::array<SizeState, StateCount> m_States;
    int m_CurrentState = 0;
    float m_TransitionTime = 0;
    float m_CurrentWidth = 0;
    float m_Alpha = 255;
    float m_BaseY = 700;
    float m_SinkMaxDepth = 20;
    float m_SinkDownSpeed = 0.05f;
    float m_SinkUpSpeed = 0.03f;
    float m_SinkDepth = 0;
    int m_SinkState = SinkRest;
    float m_SideMargin = 0;
    float m_CommonOffsetY = 0;
    int m_DrawCount = 0;
    std::list<BoardEffectPtr> m_BoardEffects;
};

/// One step of dt milliseconds of the sink cycle (CBoard::SinkState): down at downSpeed per ms to
/// maxDepth, the time left over then up at upSpeed per ms to 0 and rest.
void AdvanceSinkCycle(int& state, float& depth, float dt, float maxDepth, float downSpeed, float upSpeed);

/// The "board_template" or "ball_template" element of Templates whose id the campaign of the level's
/// player names ("standard" without a campaign); null when there is none.
const brio::core::CSettingsGroup* FindPlayerTemplate(const CLevel* level, const std::wstring& element);

}  // namespace tarn
