#include "game/effects/brick_draw_state.h"

#include "engine/graphics/renderer.h"

namespace tarn {

brio::misc::Matrix<float> BrickDrawState::GetPlacement() const {
    using namespace brio::misc;
    const Vector<float> half(size.x / 2, size.y / 2);
    return MatrixScale(scale.x, scale.y) * MatrixTranslation(-half.x, -half.y) * rotation *
           MatrixTranslation(position.x + half.x, position.y + half.y);
}

void BrickDrawState::Apply(brio::graphics::CRenderer& renderer) const {
    renderer.SetColor(color * renderer.GetColor());
    renderer.ApplyMatrix(GetPlacement());
}

}  // namespace tarn
