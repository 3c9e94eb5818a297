// A progress bar: a frame picture and, inside the frame's insets, the progress picture shown from the
// left over the part of the width that the progress (0 to 1) gives.
#pragma once

#include "engine/graphics/image.h"
#include "engine/gui/image_widget.h"

namespace brio::gui {

class CProgressBarWidget : public CWidget {
public:
    /// Empty id, layer 0, mask 0, no pictures (the factory's "progress_bar_widget").
    CProgressBarWidget();
    CProgressBarWidget(const std::wstring& id, unsigned int layer, int broadcastMask);

    /// Copies both pictures; the bar takes the frame's size.
    void SetImages(const graphics::CImage& frame, const graphics::CImage& progress);
    /// Clamped to [0, 1].
    void SetValue(float progress);
    float GetValue() const { return m_Progress; }
    CImageWidget* GetProgressImage() const { return m_ProgressImage.get(); }

    void SetSize(float width, float height) override;
    /// From the "progress_bar_template" and then the element: "frame_image", "progress_image",
    /// "value" and the child "insets"; then the base keys.
    void Load(const core::CSettingsGroup& description, const core::CSettingsGroup& templates) override;
    void DoDraw(graphics::CRenderer* renderer) override;

private:
    void Build();
    /// The frame over the bar, the progress picture cut to the progress.
    void Arrange();

    float m_Progress = 0.0f;
    boost::intrusive_ptr<CImageWidget> m_Frame;
    boost::intrusive_ptr<CImageWidget> m_ProgressImage;
};

}  // namespace brio::gui
