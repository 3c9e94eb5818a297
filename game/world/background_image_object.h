// The image kind of background object ("image" elements): a texture resource drawn over the widget's
// rectangle. The kind is written over its base class so that the background editor's object control
// takes the same visual: the game uses CBackgroundImageObject, over tarn::CBackgroundObject.
#pragma once

#include "engine/base/text_conversion.h"
#include "engine/core/log.h"
#include "engine/core/timer.h"
#include "engine/graphics/image.h"
#include "game/world/background_object.h"

namespace tarn {

/// Base is tarn::CBackgroundObject or a class derived from it with its (resource id, parent timer)
/// constructor.
template <class Base>
class CBackgroundImageObjectT : public Base {
public:
    /// The image of the texture resource resId (none when it names no texture, logged), at its own
    /// size.
    CBackgroundImageObjectT(const std::wstring& resId, brio::core::CTimer* parent);

    CBackgroundObject::Ptr Clone() const override;
    /// The image is stretched over the new size.
    void SetSize(float width, float height) override;

    const brio::graphics::CImage& GetImage() const { return m_Image; }

protected:
    void DrawContent(brio::graphics::CRenderer& renderer) override { m_Image.Draw(&renderer); }

private:
    brio::graphics::CImage m_Image;
};

template <class Base>
CBackgroundImageObjectT<Base>::CBackgroundImageObjectT(const std::wstring& resId, brio::core::CTimer* parent)
    : Base(resId, parent), m_Image(resId) {
    if (!m_Image.GetTexture())
        brio::lua::GetLog().LogFormat(brio::core::Error, "Background image \"%s\" names no texture",
                                      brio::misc::ToNarrowString(resId).c_str());
    const Vector<float> size(m_Image.GetTextureSize());
    SetSize(size.x, size.y);
}

template <class Base>
CBackgroundObject::Ptr CBackgroundImageObjectT<Base>::Clone() const {
    return CBackgroundObject::Ptr(
        new CBackgroundImageObjectT(this->GetResId(), this->GetAnimationTimer()->GetParent()));
}

template <class Base>
void CBackgroundImageObjectT<Base>::SetSize(float width, float height) {
    Base::SetSize(width, height);
    m_Image.SetRect(brio::misc::Rect<float>(0, 0, width, height));
}

extern template class CBackgroundImageObjectT<CBackgroundObject>;
using CBackgroundImageObject = CBackgroundImageObjectT<CBackgroundObject>;

}  // namespace tarn
