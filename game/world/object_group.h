// A group of level objects carried rigidly by the group's key-frame animation (position, angle and
// colour, optionally along a path). Each member keeps the offset and angle it had relative to the
// group when it joined; whenever the animation applies a state, every member not stopped by its own
// animation is placed at the group's position plus its offset turned by the group's angle, turned by
// the group's angle plus its own, and tinted by the group's colour over its own colour at joining.
// The group draws nothing; dead lights, bricks and special objects leave it on its next update.
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <list>

#include "engine/base/color.h"
#include "game/world/animated_object.h"
#include "game/world/level_object.h"

namespace tarn {

class CBrick;
class CLevelImage;
class CPointLight;
class CSpecialObject;

namespace le {
struct ObjectGroup;
}

class CObjectGroup : public CLevelObject, public CAnimatedObject {
public:
    static const TypeId ClassTypeId;

    template <typename T>
    struct Member {
        boost::intrusive_ptr<T> object;
        /// Relative to the group's position, in the group's unturned frame.
        brio::misc::Vector<float> offset;
        /// The member's angle minus the group's when it joined.
        float angle = 0;
        /// The member's colour when it joined.
        brio::graphics::Color color;
    };

    /// At (0, 0), angle 0, white; its animation runs on a child of "animation_timer".
    explicit CObjectGroup(CLevel* level = nullptr);

    const TypeId& GetTypeId() const override { return ClassTypeId; }
    brio::misc::Vector<float> GetPos() const override { return m_Pos; }

    /// Animation, placement, colour and the path named by the record (none when the level has none).
    void Load(const le::ObjectGroup& record, CLevel* level);
    using CAnimatedObject::Load;
    /// Each object joins with its present placement.
    void AddLight(CPointLight* light);
    void AddBrick(CBrick* brick);
    void AddSpecialObject(CSpecialObject* object);
    void AddImage(CLevelImage* image);

    /// Drops dead members (images never leave), steps the animation, then the effects.
    virtual void UpdateGroup();
    bool ApplyState(const CAnimatedObjectState* from, const CAnimatedObjectState* to, float k) override;

    float GetAngle() const { return m_Angle; }
    const brio::graphics::Color& GetColor() const { return m_Color; }
    const std::list<Member<CBrick>>& GetBricks() const { return m_Bricks; }
    const std::list<Member<CLevelImage>>& GetImages() const { return m_Images; }
    const std::list<Member<CPointLight>>& GetLights() const { return m_Lights; }
    const std::list<Member<CSpecialObject>>& GetSpecialObjects() const { return m_SpecialObjects; }

private:
    template <typename T>
    void Join(std::list<Member<T>>& list, T* object, const brio::misc::Vector<float>& pos, float angle,
              const brio::graphics::Color& color);
    template <typename T, typename Placer>
    void PlaceAll(std::list<Member<T>>& list, Placer place);

    std::list<Member<CPointLight>> m_Lights;
    std::list<Member<CBrick>> m_Bricks;
    std::list<Member<CSpecialObject>> m_SpecialObjects;
    std::list<Member<CLevelImage>> m_Images;
    brio::misc::Vector<float> m_Pos;
    float m_Angle = 0;
    brio::graphics::Color m_Color{255, 255, 255, 255};
};

}  // namespace tarn
