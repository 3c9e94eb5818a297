// The drawing state of one brick as its effect renderers see it: built from the brick (or template)
// each time, handed to the renderers, which may change it, and applied to the renderer to draw
// something placed and tinted like the brick.
#pragma once

#include "engine/base/matrix.h"
#include "engine/base/vector.h"
#include "engine/base/color.h"

namespace brio::graphics {
class CRenderer;
}

namespace tarn {

struct BrickDrawState {
    /// The brick picture's scale (its size over the picture's own size).
    brio::misc::Vector<float> scale{1.0f, 1.0f};
    /// The brick's centre.
    brio::misc::Vector<float> position;
    /// Width and height.
    brio::misc::Vector<float> size;
    /// Rotation only, no translation.
    brio::misc::Matrix<float> rotation = brio::misc::MatrixIdentity();
    brio::graphics::Color color;
    float lightCoefficient = 1.0f;

    /// Scale, then the move by minus half the size, the rotation, and the move to the position plus
    /// half the size (row vectors: the first factor acts first).
    brio::misc::Matrix<float> GetPlacement() const;
    /// The renderer's colour becomes this colour times its own; its matrix is multiplied by the
    /// placement.
    void Apply(brio::graphics::CRenderer& renderer) const;
};

}  // namespace tarn
