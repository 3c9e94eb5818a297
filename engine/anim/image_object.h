// A clip object that draws an animated texture of the resource manager into its quadrilateral. The
// texture's frames run on the object's own timer, whether or not the key animation plays.
#pragma once

#include <string>

#include "engine/anim/clip_object.h"

namespace brio::graphics {
class CAnimatedTexture;
}

namespace brio::misc::anim {

class CImageObject : public CClipObject {
public:
    /// Takes the texture of that id (none for an unknown id) and its size as the quadrilateral.
    explicit CImageObject(const char* imageId = "");
    CImageObject(const CImageObject& other);
    ~CImageObject() override;

    void Draw(graphics::CRenderer* renderer) const override;
    std::string GetResourceId() const override { return m_ImageId; }
    Vector<float> GetPos() const override { return m_Location.Pos; }
    void SetPoly(const Poly<4>& poly) override;
    Poly<4> GetPoly() const override { return m_Location.Contour; }
    /// The texture's size centred on the position; nothing without a texture.
    void ResetPoly() override;
    void SetAngle(float angle) override;
    float GetAngle() const override { return m_Location.Angle; }
    void SetColor(const graphics::Color& color) override { m_Color = color; }
    graphics::Color GetColor() const override { return m_Color; }
    void SetAdditiveBlend(bool additive) override { m_Additive = additive; }
    bool IsAdditiveBlend() const override { return m_Additive; }
    int GetFlipFlags() const override { return m_FlipFlags; }
    void SetFlipFlags(int flags) override;
    Location GetLocation() const override { return m_Location; }
    void Reload() override { SetImage(m_ImageId.c_str()); }
    void Load(const core::CSettingsGroup& group, const LoadPathHelper& paths) override;
    const char* GetType() const override { return "image"; }
    std::unique_ptr<CClipObject> Clone() const override;
    void SetPosition(const Vector<float>& pos) override;
    void SaveAttributes(CXmlElement& element) const override;

    /// The resource manager's texture of that id; null when there is none.
    void SetImage(const char* imageId);
    const std::string& GetImageId() const { return m_ImageId; }
    const graphics::CAnimatedTexture* GetTexture() const { return m_Texture; }
    /// Absolute corners as drawn: the turned quadrilateral, reordered by the flips.
    Poly<4> GetCorners() const;

private:
    const graphics::CAnimatedTexture* m_Texture = nullptr;
    std::string m_ImageId;
    Location m_Location;
    graphics::Color m_Color;
    core::CTimer* m_TextureTimer = nullptr;
    bool m_Additive = false;
    int m_FlipFlags = 0;
    mutable Poly<4> m_Corners;
    mutable bool m_Dirty = true;
};

}  // namespace brio::misc::anim
