#include "editors/common/scale_labels.h"

#include <algorithm>

#include "engine/graphics/font.h"
#include "engine/graphics/renderer.h"

namespace tarn {

namespace {

/// Pixels kept free between two labels.
constexpr float LabelGap = 4.0f;

}  // namespace

float ScaleLabelRowHeight(const brio::graphics::CFont* font) {
    return font ? static_cast<float>(std::max(0, font->GetLineHeight())) : 0.0f;
}

ScaleLabelRow::ScaleLabelRow(const brio::graphics::CFont* font, float top, float left, float right)
    : m_Font(font), m_Top(top), m_Left(left), m_Right(right) {}

bool ScaleLabelRow::Place(const std::wstring& text, float x) {
    if (!m_Font || x < m_Left || x > m_Right) return false;
    const float width = static_cast<float>(m_Font->GetStringWidth(text));
    if (width > m_Right - m_Left) return false;
    const float left = std::clamp(x - width / 2.0f, m_Left, m_Right - width);
    if (!m_Labels.empty()) {
        const brio::misc::Rect<float>& before = m_Labels.back().rect;
        if (left < before.x + before.width + LabelGap) return false;
    }
    m_Labels.push_back({text, brio::misc::Rect<float>(left, m_Top, width, ScaleLabelRowHeight(m_Font))});
    return true;
}

void ScaleLabelRow::Draw(brio::graphics::CRenderer& renderer) const {
    const brio::graphics::Color white(255, 255, 255, 255), none(0, 0, 0, 0);
    for (const Label& label : m_Labels)
        renderer.RenderString(m_Font, label.text, label.rect.x, label.rect.y, -1, -1, 1.0f, white, none);
}

}  // namespace tarn
