// The time labels under the editors' time scales: a row of their own below the row of ticks and
// markers, each label centred on its tick and moved inside the span the scale shows when it would
// stand out of it, none meeting the one before. The scales lay their labels out with ScaleLabelRow
// and draw what it placed, so that what is drawn is what a test can measure.
#pragma once

#include <string>
#include <vector>

#include "engine/base/rect.h"

namespace brio::graphics {
class CFont;
class CRenderer;
}  // namespace brio::graphics

namespace tarn {

/// The height of the labels' row: the font's line height, 0 without a font.
float ScaleLabelRowHeight(const brio::graphics::CFont* font);

class ScaleLabelRow {
public:
    struct Label {
        std::wstring text;
        brio::misc::Rect<float> rect;
    };

    /// Labels in the row from `top`, kept within left .. right.
    ScaleLabelRow(const brio::graphics::CFont* font, float top, float left, float right);

    /// The label of the tick at x, centred on it and moved inside the span; left out (false) without a
    /// font, for a tick outside the span, when it is wider than the span or when it would meet the
    /// label placed before it (ticks come left to right).
    bool Place(const std::wstring& text, float x);
    const std::vector<Label>& GetLabels() const { return m_Labels; }
    /// Each placed label in white.
    void Draw(brio::graphics::CRenderer& renderer) const;

private:
    const brio::graphics::CFont* m_Font;
    float m_Top, m_Left, m_Right;
    std::vector<Label> m_Labels;
};

}  // namespace tarn
