#include "engine/gui/image_widget.h"

#include <algorithm>

#include "engine/core/settings_group.h"
#include "engine/gui/gui_description.h"

namespace brio::gui {

CImageWidget::CImageWidget() {
    AddFlags(FlagDisabled);
}

CImageWidget::CImageWidget(const std::wstring& imageName, const std::wstring& id, unsigned int layer,
                           int broadcastMask)
    : CWidget(id, layer, broadcastMask), m_Image(imageName) {
    AddFlags(FlagDisabled);
    TakeImageSize();
}

CImageWidget::CImageWidget(const graphics::CImage& image, const std::wstring& id, unsigned int layer,
                           int broadcastMask)
    : CWidget(id, layer, broadcastMask), m_Image(image) {
    AddFlags(FlagDisabled);
    TakeImageSize();
}

void CImageWidget::SetImage(const std::wstring& imageName) {
    m_Image.SetTexture(imageName, true);
    TakeImageSize();
}

void CImageWidget::SetImage(const graphics::CImage& image) {
    m_Image = image;
    TakeImageSize();
}

void CImageWidget::TakeImageSize() {
    m_Image.SetRect(misc::Rect<float>());  // the texture's size
    const misc::Vector<float> size = GetPreferredSize();
    SetSize(size.x, size.y);
}

misc::Vector<float> CImageWidget::GetPreferredSize() const {
    const misc::Vector<int> size = m_Image.GetTextureSize();
    return {static_cast<float>(size.x), static_cast<float>(size.y)};
}

void CImageWidget::Load(const core::CSettingsGroup& description, const core::CSettingsGroup& templates) {
    if (description.IsValue(L"image")) {
        const std::wstring& name = description.GetValue(L"image");
        SetImage(name);
        if (!m_Image.GetTexture()) description::LogProblem(description, L"no picture \"" + name + L"\"");
    }
    description::ReadInt(description, L"stretch_mode", m_StretchMode);
    CWidget::Load(description, templates);
}

void CImageWidget::DoDraw(graphics::CRenderer* renderer) {
    if (renderer && m_Image.GetTexture()) {
        misc::Rect<float> rect(0.0f, 0.0f, m_Size.x, m_Size.y);
        if (m_StretchMode == StretchCentre) {
            const misc::Vector<float> natural = GetPreferredSize();
            float scale = 1.0f;
            if (natural.x > m_Size.x || natural.y > m_Size.y)
                scale = std::min(natural.x > 0 ? m_Size.x / natural.x : 1.0f,
                                 natural.y > 0 ? m_Size.y / natural.y : 1.0f);
            const float w = natural.x * scale, h = natural.y * scale;
            rect = misc::Rect<float>((m_Size.x - w) / 2, (m_Size.y - h) / 2, w, h);
        }
        m_Image.Draw(renderer, rect);
    }
    CWidget::DoDraw(renderer);
}

}  // namespace brio::gui
