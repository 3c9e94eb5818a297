// What the things falling through the field (bonus capsules, gems) share: bouncing off its left,
// right and top sides, being lost below it, and the hint a profile sees once.
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <string>

#include "engine/base/rect.h"
#include "engine/base/vector.h"

namespace brio::core {
class CSettingsGroup;
}
namespace brio::gui {
class CBaseWindow;
}

namespace tarn {

namespace physics {
class CPhysicsBody;
}
class CBubbleHelpWindow;
class CCompositeParticleSystem;
class CLevelObject;

/// Puts a body touching the left, right or top side of the level rectangle back inside and turns the
/// velocity away from that side; each test reads the position the previous one left.
void BounceOffFieldSides(physics::CPhysicsBody& body, const brio::misc::Rect<float>& rect);
/// A body whose centre has passed the left, right or top side of the rectangle (physics squeezed or
/// threw it through the wall, where nothing brings it back) is put back inside, moving away from
/// that side; true when it was.
bool BringBackIntoField(physics::CPhysicsBody& body, const brio::misc::Rect<float>& rect);
/// The body's centre has passed the rectangle's bottom by half its height.
bool IsBelowField(const physics::CPhysicsBody& body, const brio::misc::Rect<float>& rect);
/// A copy of the trail, emission stopped and static emitters hidden, on the object's render layer,
/// goes to the object's level to fade out on its own; nothing without a level or particles.
void LeaveTrailToLevel(const CCompositeParticleSystem& trail, const CLevelObject& object);
/// True once per profile: the current profile shows bubble help, the profile manager knows the
/// action and the profile has not seen it; the action is then recorded.
bool TakeFirstAction(const std::wstring& action);

/// A burst of the Effects entry of that id at the object, on its render layer and on a new child of
/// the timer "game", handed to the object's level; nothing without a level or an entry.
void BurstAtObject(const std::wstring& effectId, const CLevelObject& object);
/// A hint window on the top window pointing at an area of the level (centre and size), placed by the
/// top window's "tarn_level_widget"; not yet loaded or opened.
boost::intrusive_ptr<CBubbleHelpWindow> MakeHintWindow(const brio::gui::CBaseWindow& top,
                                                       const brio::misc::Vector<float>& centre,
                                                       const brio::misc::Vector<float>& size);

}  // namespace tarn
