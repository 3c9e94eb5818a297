// A decorative picture placed in the level: a textured rectangle centred on its position, turned by
// its angle and tinted by its colour, lit by the level's lights and casting a shadow. It has no body.
// Its key frames (level-object key states) move, turn, resize and tint it, optionally along a path.
//
//   image->SetLevel(&level);
//   image->Load(record);     // texture, placement, colour, animation, path
//   level.AddImage(image);
#pragma once

#include "engine/graphics/image.h"
#include "game/world/animated_object.h"
#include "game/world/level_object.h"

namespace tarn {

namespace le {
struct Image;
}

class CLevelImage : public CLevelObject, public CAnimatedObject {
public:
    static const TypeId ClassTypeId;

    /// No texture, at (0, 0) of size 0; its animation timer hangs under the root timer.
    explicit CLevelImage(CLevel* level = nullptr);

    const TypeId& GetTypeId() const override { return ClassTypeId; }
    brio::misc::Vector<float> GetPos() const override;
    void DoDraw(brio::graphics::CRenderer& renderer) override;
    void DoDrawShadow(brio::graphics::CRenderer& renderer) override;

    /// Set the level first: the path is looked up there (none when the level has no such path).
    void Load(const le::Image& record);
    using CAnimatedObject::Load;
    /// Interpolates size, position (or the path point when snapped), angle and colour.
    bool ApplyState(const CAnimatedObjectState* from, const CAnimatedObjectState* to, float k) override;

    /// The level's per-frame step: the animation, then the effects.
    virtual void UpdateFrame();
    /// Set when the image is to leave the level (its own mark, not the dead flag).
    bool IsRemoved() const { return m_Removed; }
    void SetRemoved(bool removed) { m_Removed = removed; }

    void SetPos(float x, float y);
    void SetSize(float width, float height);
    /// Radians, about the image's centre.
    void SetAngle(float angle);
    float GetAngle() const { return m_Angle; }
    brio::misc::Vector<float> GetSize() const;
    void SetColor(const brio::graphics::Color& color) { m_Image.SetColor(color); }
    const brio::graphics::Color& GetColor() const { return m_Image.GetColor(); }
    const brio::graphics::CImage& GetImage() const { return m_Image; }

private:
    void UpdateMatrix();

    brio::graphics::CImage m_Image;  // its rectangle's corner is the centre; the matrix centres it
    float m_Angle = 0;
    bool m_Removed = false;
};

}  // namespace tarn
