#include "game/world/object_group.h"

#include <algorithm>
#include <cmath>

#include "game/level_data/level_object.h"
#include "game/world/brick.h"
#include "game/common/game_timers.h"
#include "game/world/level.h"
#include "game/world/level_image.h"
#include "game/world/point_light.h"
#include "game/world/special_object.h"

namespace tarn {

using brio::graphics::Color;
using brio::misc::Vector;

namespace {

Vector<float> Turn(const Vector<float>& v, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

/// True for a member whose own key-frame animation is stopped.
template <typename T>
bool IsStopped(T& object) {
    const auto* animated = dynamic_cast<const CAnimatedObject*>(&object);
    return animated && animated->GetAnimation().GetPlayState() == AnimationStopped;
}

}  // namespace

CObjectGroup::CObjectGroup(CLevel* level) : CLevelObject(level), CAnimatedObject(FindGameTimer(L"animation_timer")) {}

void CObjectGroup::Load(const le::ObjectGroup& record, CLevel* level) {
    SetLevel(level);
    const le::LevelObjectRecord& object = record.Object;
    SetAnimationBehavior(object.Animation.Behavior);
    SetSnap(object.Animation.IsSnap);
    SetPathPosition(object.Animation.PathPos);
    object.FillAnimation(GetAnimation());
    m_Pos = object.Pos;
    m_Angle = object.Angle;
    m_Color = object.Color;
    SetPath(level ? level->FindPath(object.Animation.Path) : nullptr);
}

template <typename T>
void CObjectGroup::Join(std::list<Member<T>>& list, T* object, const Vector<float>& pos, float angle,
                        const Color& color) {
    if (!object) return;
    Member<T> member;
    member.object = object;
    member.offset = Turn(pos - m_Pos, -m_Angle);
    member.angle = angle - m_Angle;
    member.color = color;
    list.push_back(std::move(member));
}

void CObjectGroup::AddLight(CPointLight* light) {
    if (light) Join(m_Lights, light, light->GetPos(), 0.0f, light->GetColor());
}

void CObjectGroup::AddBrick(CBrick* brick) {
    if (brick) Join(m_Bricks, brick, brick->GetPos(), brick->GetAngle(), brick->GetColor());
}

void CObjectGroup::AddSpecialObject(CSpecialObject* object) {
    if (object) Join(m_SpecialObjects, object, object->GetPos(), object->GetAngle(), Color(255, 255, 255, 255));
}

void CObjectGroup::AddImage(CLevelImage* image) {
    if (image) Join(m_Images, image, image->GetPos(), image->GetAngle(), image->GetColor());
}

void CObjectGroup::UpdateGroup() {
    const auto dead = [](const auto& member) { return member.object->IsDead(); };
    m_Lights.remove_if(dead);
    m_Bricks.remove_if(dead);
    m_SpecialObjects.remove_if(dead);
    UpdateAnimation();
    Update();
}

template <typename T, typename Placer>
void CObjectGroup::PlaceAll(std::list<Member<T>>& list, Placer place) {
    for (Member<T>& member : list) {
        if (IsStopped(*member.object)) continue;
        const Vector<float> pos = m_Pos + Turn(member.offset, m_Angle);
        place(*member.object, pos, member.angle + m_Angle, m_Color * member.color);
    }
}

bool CObjectGroup::ApplyState(const CAnimatedObjectState* from, const CAnimatedObjectState* to, float k) {
    const auto* a = dynamic_cast<const le::CControlState*>(from);
    const auto* b = dynamic_cast<const le::CControlState*>(to);
    if (!a) return true;
    m_Pos = KeyPosition(*a, a->GetPosition(), b, b ? b->GetPosition() : Vector<float>(), k);
    if (!b || k == 0) {
        m_Angle = a->GetAngle();
    } else {
        m_Angle = a->GetAngle() + (b->GetAngle() - a->GetAngle()) * k;
        m_Color = LerpKeyColor(a->GetColor(), b->GetColor(), k);
    }
    PlaceAll(m_Lights, [](CPointLight& light, const Vector<float>& pos, float, const Color& color) {
        light.SetPos(pos.x, pos.y);
        light.SetColor(color);
    });
    PlaceAll(m_Bricks, [](CBrick& brick, const Vector<float>& pos, float angle, const Color& color) {
        brick.SetPos(pos.x, pos.y);
        brick.SetColor(color);
        brick.SetRotationAngle(angle);
    });
    PlaceAll(m_SpecialObjects, [](CSpecialObject& object, const Vector<float>& pos, float angle, const Color&) {
        object.SetPosition(pos.x, pos.y);
        object.SetAngle(angle);
    });
    PlaceAll(m_Images, [](CLevelImage& image, const Vector<float>& pos, float angle, const Color& color) {
        image.SetPos(pos.x, pos.y);
        image.SetColor(color);
        image.SetAngle(angle);
    });
    return true;
}

}  // namespace tarn
