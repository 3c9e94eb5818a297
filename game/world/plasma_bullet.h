// A plasma bullet: one shot of a tree that spreads from brick to brick. A hit damages the brick and,
// while the tree's timer has time left and the bullet's depth allows, sends up to a number of child
// bullets from the hit brick towards the nearest bricks that no bullet of the tree has taken. The
// bullets of one tree share its visit list and timer; the plasma ball effect makes the first one.
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <list>
#include <string>

#include "game/world/bullet.h"

namespace brio::core {
class CTimerWrapper;
}

namespace tarn {

/// An entry of a tree's visit list: count above 0 means a bullet of the tree hit the brick or flies
/// to it. A brick may have more than one entry.
struct BrickVisitNode {
    const CBrick* brick = nullptr;
    std::int32_t count = 0;
};
using BrickVisitList = std::list<BrickVisitNode>;

class CPlasmaBullet : public CBullet {
public:
    using VisitListPtr = boost::shared_ptr<BrickVisitList>;
    using TreeTimerPtr = boost::shared_ptr<brio::core::CTimerWrapper>;

    /// depth: generations that may still branch from this bullet's hit; ignored: a brick the bullet
    /// passes (the one a child leaves); target: the brick a child flies to (null for the first);
    /// destructionEffect: the Effects id a brick the tree kills gets as its destruction effect.
    CPlasmaBullet(std::int32_t depth, const CBrick* ignored, const brio::misc::Vector<float>& size,
                  const VisitListPtr& visits, const TreeTimerPtr& treeTimer, std::int32_t childrenPerHit,
                  const boost::intrusive_ptr<CBrick>& target, const std::wstring& sound,
                  const std::wstring& destructionEffect);

    /// A tree's timer under the root of the timer tree: lifeTime ms counting down, paused until the
    /// tree's first hit. Holds no timer without a time manager.
    static TreeTimerPtr MakeTreeTimer(float lifeTime);

    /// The trail and the leaving check; after a hit the bullet dies, acts on the brick and branches.
    void DoUpdate() override;
    /// The trail (and the debug outline) while alive.
    void DoDraw(brio::graphics::CRenderer& renderer) override;
    /// The first live brick without flag 32 other than the ignored one is recorded.
    void OnBrickTrigger(physics::IPhysicsOwner& owner) override;

    const VisitListPtr& GetVisits() const { return m_Visits; }
    const boost::intrusive_ptr<CBrick>& GetTarget() const { return m_Target; }
    std::int32_t GetDepth() const { return m_Depth; }

private:
    void CountVisit(const CBrick& hit);
    void Branch(const CBrick& hit);

    VisitListPtr m_Visits;
    TreeTimerPtr m_TreeTimer;
    const CBrick* m_Ignored;
    std::int32_t m_ChildrenPerHit;
    bool m_Hit = false;
    boost::intrusive_ptr<CBrick> m_HitBrick;
    boost::intrusive_ptr<CBrick> m_Target;
    brio::misc::Vector<float> m_Size;
    std::int32_t m_Depth;
    std::wstring m_DestructionEffect;
    std::wstring m_Sound;
};

}  // namespace tarn
