// The animated values of a clip object at one moment: what a key state stores and what the key-state
// animation blends and hands to the object.
#pragma once

#include "engine/base/color.h"
#include "engine/base/poly.h"
#include "engine/base/vector.h"

namespace brio::misc::anim {

constexpr int FlipHorizontal = 1;
constexpr int FlipVertical = 2;

struct CClipObjectState {
    CClipObjectState() : Color(255, 255, 255, 255) {}

    Vector<float> Pos;
    /// Place along the followed path, 0..1.
    float Coef = 0.0f;
    /// Corners relative to Pos.
    misc::Poly<4> Poly;
    /// Radians.
    float Angle = 0.0f;
    graphics::Color Color;
    /// FlipHorizontal | FlipVertical.
    int FlipFlags = 0;
};

}  // namespace brio::misc::anim
