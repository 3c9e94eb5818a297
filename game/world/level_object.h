// The base of everything a level holds and updates: an effect owner that knows its level, carries a
// dead flag and answers the physics reports (the members its kind's role is asked for). The level
// adds, updates, draws and finally removes each object once it is dead.
#pragma once

#include <cstddef>
#include <utility>

#include "engine/base/matrix.h"
#include "engine/base/vector.h"
#include "game/effects/effect_owner.h"
#include "game/physics/physics_owner.h"

namespace brio::graphics {
class CImage;
class CRenderer;
}  // namespace brio::graphics

namespace tarn {

class CLevel;

class CLevelObject : public CEffectOwner, public physics::IPhysicsOwner {
public:
    static const TypeId ClassTypeId;

    /// level may be null; the level's add operations set it again.
    explicit CLevelObject(CLevel* level);

    const TypeId& GetTypeId() const override { return ClassTypeId; }
    /// Called by the level on a dead ball, bonus, gem or bullet just before it goes.
    virtual void OnRemove() {}
    /// Called by the level after adding a bonus or a gem.
    virtual void OnAddedToLevel() {}
    /// (0, 0) here; kinds with a body answer with its position.
    brio::misc::Vector<float> GetPos() const override { return {}; }

    /// Null once the level has gone (the pointer holds no count).
    CLevel* GetLevel();
    const CLevel* GetLevel() const;
    void SetLevel(CLevel* level) { m_Level = level; }
    void SetDead(bool dead) override { m_Dead = dead; }
    bool IsDead() const { return m_Dead; }
    /// True once in the object's life, while it is alive: a level lists a brick, ball or bonus once,
    /// never again after it left (revived or not).
    bool ClaimListing() { return !m_Dead && !std::exchange(m_Listed, true); }
    /// True for the first refused claim only: a refusal is reported once per object.
    bool TakeRefusalReport() { return !std::exchange(m_RefusalReported, true); }

    /// The level's directional light casts the drawable's shadow; nothing without a level.
    void CastShadow(brio::graphics::CRenderer& renderer, brio::graphics::CImage& image,
                    const brio::misc::Matrix<float>& placement);
    /// The level's lights light the drawn image, the first GetLightsPerObject of its point lights;
    /// nothing without a level or with the light option off. Answers the point lights applied.
    std::size_t ApplyLights(brio::graphics::CRenderer& renderer, brio::graphics::CImage& image,
                     const brio::misc::Matrix<float>& placement, float coefficient);

private:
    CLevel* m_Level;
    bool m_Dead = false;
    bool m_Listed = false;
    bool m_RefusalReported = false;
};

using LevelObjectPtr = boost::intrusive_ptr<CLevelObject>;

}  // namespace tarn
