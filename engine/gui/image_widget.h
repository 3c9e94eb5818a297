// A widget showing one picture (a CImage held by value, with its own animation timer). It takes no
// input (FlagDisabled from the start) and takes the picture's size. Stretch mode 0 stretches the
// picture over the widget; mode 2 centres it at its natural size when it fits and otherwise scales it
// down keeping its proportions; other modes draw it like 0.
#pragma once

#include "engine/graphics/image.h"
#include "engine/gui/widget.h"

namespace brio::gui {

class CImageWidget : public CWidget {
public:
    enum StretchModes { StretchFill = 0, StretchCentre = 2 };

    /// No picture (the factory's "image_widget").
    CImageWidget();
    /// The picture of that texture id; an id naming no texture gives a picture without texture.
    CImageWidget(const std::wstring& imageName, const std::wstring& id, unsigned int layer,
                 int broadcastMask);
    /// A copy of the picture.
    CImageWidget(const graphics::CImage& image, const std::wstring& id, unsigned int layer,
                 int broadcastMask);

    /// Replace the picture; the widget takes its size.
    void SetImage(const std::wstring& imageName);
    void SetImage(const graphics::CImage& image);
    graphics::CImage& GetImage() { return m_Image; }
    const graphics::CImage& GetImage() const { return m_Image; }

    void SetStretchMode(int mode) { m_StretchMode = mode; }
    int GetStretchMode() const { return m_StretchMode; }

    /// The picture's texture size.
    misc::Vector<float> GetPreferredSize() const override;
    /// The base keys, then "image" (texture id) and "stretch_mode"; a given "width" or "height" wins
    /// over the picture's size.
    void Load(const core::CSettingsGroup& description, const core::CSettingsGroup& templates) override;
    /// The picture by the stretch mode, then the children.
    void DoDraw(graphics::CRenderer* renderer) override;

private:
    void TakeImageSize();

    graphics::CImage m_Image;
    int m_StretchMode = StretchFill;
};

}  // namespace brio::gui
