// A template's picture, or a plain picture, for a palette cell: drawn centred in the cell and scaled
// down (keeping its aspect) where what is drawn is larger than the cell less its frame.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/base/matrix.h"
#include "engine/gui/image_widget.h"
#include "game/level_data/brick_template.h"
#include "game/physics/physics_body.h"
#include "game/world/brick_template_renderer_widget.h"

namespace tarn {

/// The border a palette cell keeps round its picture, both sides together.
constexpr float PaletteCellFrame = 6.0f;

/// The half width and height, about the template's centre, of what its renderer draws: the picture as
/// placed, which is scaled from its own size, or the shape without a picture.
inline brio::misc::Vector<float> DrawnHalfSize(const CBrickTemplateRenderer& drawn,
                                               const CBrickTemplate& shown) {
    const brio::misc::Vector<float> size = shown.GetShapeSize();
    const brio::misc::Vector<float> centre =
        physics::CenterOffsetOfShape(shown.GetBodyShape(), size.x, size.y);
    brio::misc::Vector<float> low(-centre.x, -centre.y), high(size.x - centre.x, size.y - centre.y);
    const CBrickTemplate::Image* image = drawn.GetImage();
    if (image && image->GetImage().GetTexture()) {
        const brio::graphics::CImage& picture = image->GetImage();
        const brio::misc::Rect<float>& rect = picture.GetRect();
        const brio::misc::Vector<int> texture = picture.GetTextureSize();
        const float width =
            (rect.width > 0 ? rect.width : static_cast<float>(texture.x)) * picture.GetScale();
        const float height =
            (rect.height > 0 ? rect.height : static_cast<float>(texture.y)) * picture.GetScale();
        const brio::misc::Matrix<float> placement = drawn.GetImagePlacement();
        low = brio::misc::Vector<float>(rect.x, rect.y) * placement;
        high = brio::misc::Vector<float>(rect.x + width, rect.y + height) * placement;
    }
    return {std::max(std::fabs(low.x), std::fabs(high.x)), std::max(std::fabs(low.y), std::fabs(high.y))};
}

inline boost::intrusive_ptr<CBrickTemplateRendererWidget> MakeBrickCell(
    CBrickTemplate& shown, const brio::misc::Vector<float>& cell) {
    boost::intrusive_ptr<CBrickTemplateRendererWidget> picture(
        new CBrickTemplateRendererWidget(shown.CreateRenderer(false), cell.x, cell.y));
    // The template is drawn about its centre (a triangle's centroid), the cell's centre.
    const brio::misc::Vector<float> half = DrawnHalfSize(*picture->GetRenderer(), shown);
    const brio::misc::Vector<float> drawn(half.x * 2, half.y * 2);
    const brio::misc::Vector<float> room(cell.x - PaletteCellFrame, cell.y - PaletteCellFrame);
    float scale = 1.0f;
    if (drawn.x > room.x && room.x > 0) scale = room.x / drawn.x;
    if (drawn.y > room.y && room.y > 0) scale = std::min(scale, room.y / drawn.y);
    if (scale < 1.0f) {
        // The scale acts about the widget's corner: the offset keeps the centre in the cell's.
        picture->SetRotation(brio::misc::MatrixScale(scale, scale));
        picture->SetOffset((1 - scale) * cell.x / 2, (1 - scale) * cell.y / 2);
    }
    return picture;
}

/// A picture at its own size, centred in the cell: scaled down, keeping its aspect, where it is larger
/// than the cell less its frame.
inline boost::intrusive_ptr<brio::gui::CImageWidget> MakeImageCell(const brio::graphics::CImage& image,
                                                                    const brio::misc::Vector<float>& cell) {
    boost::intrusive_ptr<brio::gui::CImageWidget> picture(
        new brio::gui::CImageWidget(image, std::wstring(), brio::gui::LayerTop, 0));
    if (cell.x <= PaletteCellFrame || cell.y <= PaletteCellFrame) return picture;
    picture->SetStretchMode(brio::gui::CImageWidget::StretchCentre);
    picture->SetSize(cell.x - PaletteCellFrame, cell.y - PaletteCellFrame);
    picture->SetOffset(PaletteCellFrame / 2, PaletteCellFrame / 2);
    return picture;
}

}  // namespace tarn
