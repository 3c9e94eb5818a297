// A template's picture for a palette cell: the cell's size, the template drawn centred and scaled down
// (keeping its aspect) where its shape is larger than the cell less its frame.
#pragma once

#include <algorithm>

#include "engine/base/matrix.h"
#include "game/level_data/brick_template.h"
#include "game/world/brick_template_renderer_widget.h"

namespace tarn {

inline boost::intrusive_ptr<CBrickTemplateRendererWidget> MakeBrickCell(
    CBrickTemplate& shown, const brio::misc::Vector<float>& cell) {
    boost::intrusive_ptr<CBrickTemplateRendererWidget> picture(
        new CBrickTemplateRendererWidget(shown.CreateRenderer(false), cell.x, cell.y));
    constexpr float Frame = 6.0f;  // the cell's border, both sides
    // A triangle is drawn about its centroid: two thirds of its height above the centre.
    const brio::misc::Vector<float> size = shown.GetShapeSize();
    const brio::misc::Vector<float> shape(
        size.x, shown.GetShape() == CBrickTemplate::ShapeTriangle ? size.y * 4 / 3 : size.y);
    const brio::misc::Vector<float> room(cell.x - Frame, cell.y - Frame);
    float scale = 1.0f;
    if (shape.x > room.x && room.x > 0) scale = room.x / shape.x;
    if (shape.y > room.y && room.y > 0) scale = std::min(scale, room.y / shape.y);
    if (scale < 1.0f) {
        // The scale acts about the widget's corner: the offset keeps the centre in the cell's.
        picture->SetRotation(brio::misc::MatrixScale(scale, scale));
        picture->SetOffset((1 - scale) * cell.x / 2, (1 - scale) * cell.y / 2);
    }
    return picture;
}

}  // namespace tarn
