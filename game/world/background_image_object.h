// The image kind of background object ("image" elements): a texture resource drawn over the widget's
// rectangle.
#pragma once

#include "engine/graphics/image.h"
#include "game/world/background_object.h"

namespace tarn {

class CBackgroundImageObject : public CBackgroundObject {
public:
    /// The image of the texture resource resId (none when it names no texture), at its own size.
    CBackgroundImageObject(const std::wstring& resId, brio::core::CTimer* parent);

    Ptr Clone() const override;
    /// The image is stretched over the new size.
    void SetSize(float width, float height) override;

    const brio::graphics::CImage& GetImage() const { return m_Image; }

protected:
    void DrawContent(brio::graphics::CRenderer& renderer) override;

private:
    brio::graphics::CImage m_Image;
};

}  // namespace tarn
