// Conversions between the game's pixels and the simulation's metres; used inside game/physics only.
#pragma once

#include <box2d/box2d.h>

#include "engine/base/vector.h"
#include "game/physics/physics_manager.h"

namespace tarn::physics {

inline b2Vec2 ToMetres(const brio::misc::Vector<float>& p) {
    return b2Vec2(p.x / PixelsPerMetre, p.y / PixelsPerMetre);
}
inline brio::misc::Vector<float> ToPixels(const b2Vec2& v) {
    return brio::misc::Vector<float>(v.x * PixelsPerMetre, v.y * PixelsPerMetre);
}

/// The game body of a Box2D body; null for the walls and the ground.
inline CPhysicsBody* BodyOf(b2Body* body) {
    return reinterpret_cast<CPhysicsBody*>(body->GetUserData().pointer);
}

}  // namespace tarn::physics
