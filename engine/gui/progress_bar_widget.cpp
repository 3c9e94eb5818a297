#include "engine/gui/progress_bar_widget.h"

#include <algorithm>

#include "engine/core/settings_group.h"
#include "engine/gui/gui_description.h"

namespace brio::gui {

CProgressBarWidget::CProgressBarWidget() : CWidget(std::wstring(), 0, 0) {
    Build();
}

CProgressBarWidget::CProgressBarWidget(const std::wstring& id, unsigned int layer, int broadcastMask)
    : CWidget(id, layer, broadcastMask) {
    Build();
}

void CProgressBarWidget::Build() {
    m_Frame = new CImageWidget(graphics::CImage(), std::wstring(), LayerTop, 0);
    m_ProgressImage = new CImageWidget(graphics::CImage(), std::wstring(), LayerTop, 0);
}

void CProgressBarWidget::SetImages(const graphics::CImage& frame, const graphics::CImage& progress) {
    m_Frame->SetImage(frame);
    m_ProgressImage->SetImage(progress);
    SetSize(m_Frame->GetSize().x, m_Frame->GetSize().y);
}

void CProgressBarWidget::SetValue(float progress) {
    m_Progress = progress == progress ? std::clamp(progress, 0.0f, 1.0f) : 0.0f;
    Arrange();
}

void CProgressBarWidget::SetSize(float width, float height) {
    CWidget::SetSize(width, height);
    Arrange();
}

void CProgressBarWidget::Arrange() {
    if (!m_Frame) return;
    m_Frame->SetSize(m_Size.x, m_Size.y);
    const float inner = std::max(0.0f, m_Size.x - m_Insets.Left - m_Insets.Right);
    const float height = std::max(0.0f, m_Size.y - m_Insets.Top - m_Insets.Bottom);
    // The picture shows from its left edge: its source is cut with the width.
    graphics::CImage& picture = m_ProgressImage->GetImage();
    const misc::Vector<int> texture = picture.GetTextureSize();
    if (picture.GetTexture())
        picture.SetSourceRect(misc::Rect<int>(
            0, 0, misc::TruncateToInt(static_cast<float>(texture.x) * m_Progress), texture.y));
    m_ProgressImage->SetOffset(m_Insets.Left, m_Insets.Top);
    m_ProgressImage->SetSize(inner * m_Progress, height);
}

void CProgressBarWidget::Load(const core::CSettingsGroup& description,
                              const core::CSettingsGroup& templates) {
    for (const core::CSettingsGroup* group :
         {&description::FindTemplate(description, templates, L"progress_bar"), &description}) {
        graphics::CImage image;
        if (description::ReadPicture(*group, L"frame_image", image)) {
            m_Frame->SetImage(image);
            SetSize(m_Frame->GetSize().x, m_Frame->GetSize().y);
        }
        if (description::ReadPicture(*group, L"progress_image", image)) m_ProgressImage->SetImage(image);
        if (const core::CSettingsGroup* insets = group->GetChildRef(L"insets"))
            SetInsets(description::ReadInsets(*insets));
        float value = m_Progress;
        if (description::ReadFloat(*group, L"value", value)) m_Progress = value;
    }
    CWidget::Load(description, templates);
    SetValue(m_Progress);
}

void CProgressBarWidget::DoDraw(graphics::CRenderer* renderer) {
    if (m_Progress > 0.0f) m_ProgressImage->Render(renderer);
    m_Frame->Render(renderer);
    CWidget::DoDraw(renderer);
}

}  // namespace brio::gui
