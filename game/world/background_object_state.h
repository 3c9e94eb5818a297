// The key state of a background object: besides time, begin_anim and path position, the object's
// position, size, angle (degrees), colour, acc, widget layer and flips. Read with the long keys the
// background editor writes ("x", "y", "width", "height", "angle", "red" ... "horizontal_flip").
#pragma once

#include "engine/base/vector.h"
#include "engine/base/color.h"
#include "game/level_data/animated_object_state.h"

namespace tarn {

class CBackgroundObjectState : public CAnimatedObjectState {
public:
    std::unique_ptr<CAnimatedObjectState> Clone() const override;
    void CopyFrom(const CAnimatedObjectState& other) override;
    /// Keys that are missing keep their values.
    void Load(const brio::core::CSettingsGroup& group) override;
    void Save(brio::misc::CXmlElement& element) const override;

    const Vector<float>& GetPosition() const { return m_Position; }
    void SetPosition(const Vector<float>& position) { m_Position = position; }
    /// Width and height.
    const Vector<float>& GetSize() const { return m_Size; }
    void SetSize(const Vector<float>& size) { m_Size = size; }
    /// Degrees.
    float GetAngle() const { return m_Angle; }
    void SetAngle(float angle) { m_Angle = angle; }
    const brio::graphics::Color& GetColor() const { return m_Color; }
    void SetColor(const brio::graphics::Color& color) { m_Color = color; }
    float GetAcc() const { return m_Acc; }
    void SetAcc(float acc) { m_Acc = acc; }
    std::int32_t GetLayer() const { return m_Layer; }
    void SetLayer(std::int32_t layer) { m_Layer = layer; }
    bool IsVerticalFlip() const { return m_VerticalFlip; }
    void SetVerticalFlip(bool flip) { m_VerticalFlip = flip; }
    bool IsHorizontalFlip() const { return m_HorizontalFlip; }
    void SetHorizontalFlip(bool flip) { m_HorizontalFlip = flip; }

private:
    Vector<float> m_Position;
    Vector<float> m_Size;
    float m_Angle = 0.0f;
    brio::graphics::Color m_Color{255, 255, 255, 255};
    float m_Acc = 0.0f;
    std::int32_t m_Layer = 1;
    bool m_VerticalFlip = false;
    bool m_HorizontalFlip = false;
};

}  // namespace tarn
