#include "game/world/background_image_object.h"

#include "engine/base/text_conversion.h"
#include "engine/core/log.h"
#include "engine/core/timer.h"

namespace tarn {

CBackgroundImageObject::CBackgroundImageObject(const std::wstring& resId, brio::core::CTimer* parent)
    : CBackgroundObject(resId, parent), m_Image(resId) {
    if (!m_Image.GetTexture())
        brio::lua::GetLog().LogFormat(brio::core::Error, "Background image \"%s\" names no texture",
                                      brio::misc::ToNarrowString(resId).c_str());
    const Vector<float> size(m_Image.GetTextureSize());
    SetSize(size.x, size.y);
}

CBackgroundObject::Ptr CBackgroundImageObject::Clone() const {
    return Ptr(new CBackgroundImageObject(GetResId(), GetAnimationTimer()->GetParent()));
}

void CBackgroundImageObject::SetSize(float width, float height) {
    CBackgroundObject::SetSize(width, height);
    m_Image.SetRect(brio::misc::Rect<float>(0, 0, width, height));
}

void CBackgroundImageObject::DrawContent(brio::graphics::CRenderer& renderer) {
    m_Image.Draw(&renderer);
}

}  // namespace tarn
