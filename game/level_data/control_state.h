// The level editor's key-frame states, which level records keep for their key frames: the game's
// animated-object state (time, begin_anim, path position) plus position and angle (CBaseAnimState)
// and size and colour (CControlState). Counted: records and animations share them. Read from and
// written to "state" elements; the writer uses the short keys, the reader also takes the long ones.
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <memory>

#include "engine/base/vector.h"
#include "engine/base/color.h"
#include "engine/misc/ref_counted_obj.h"
#include "game/level_data/animated_object_state.h"

namespace tarn::le {

class CBaseAnimState : public CAnimatedObjectState, public brio::misc::CRefCountedObj {
public:
    CBaseAnimState() = default;
    CBaseAnimState(const CBaseAnimState& other) = default;
    CBaseAnimState& operator=(const CBaseAnimState& other) = default;

    std::unique_ptr<CAnimatedObjectState> Clone() const override;
    void CopyFrom(const CAnimatedObjectState& other) override;
    /// "x", "y" and "angle" when "x" is present, else "ps" ("%f %f") and "a"; missing values are 0.
    void Load(const brio::core::CSettingsGroup& group) override;
    /// The base keys, then "ps" and "a".
    void Save(brio::misc::CXmlElement& element) const override;

    const Vector<float>& GetPosition() const { return m_Position; }
    void SetPosition(const Vector<float>& position) { m_Position = position; }
    /// Radians.
    float GetAngle() const { return m_Angle; }
    void SetAngle(float angle) { m_Angle = angle; }

private:
    Vector<float> m_Position;
    float m_Angle = 0.0f;
};

class CControlState : public CBaseAnimState {
public:
    CControlState() = default;
    CControlState(const CControlState& other) = default;
    CControlState& operator=(const CControlState& other) = default;

    std::unique_ptr<CAnimatedObjectState> Clone() const override;
    void CopyFrom(const CAnimatedObjectState& other) override;
    /// "width", "height", "red", "green", "blue" and "alpha" when "width" is present, else "sz"
    /// ("%f %f") and "cl" (colour text; empty or missing is all 0).
    void Load(const brio::core::CSettingsGroup& group) override;
    /// The keys of the base, then "sz" and "cl".
    void Save(brio::misc::CXmlElement& element) const override;
    /// The level editor's name of Save.
    void Write(brio::misc::CXmlElement& element) const { Save(element); }

    /// Width and height.
    const Vector<float>& GetSize() const { return m_Size; }
    void SetSize(const Vector<float>& size) { m_Size = size; }
    const brio::graphics::Color& GetColor() const { return m_Color; }
    void SetColor(const brio::graphics::Color& color) { m_Color = color; }

private:
    Vector<float> m_Size;
    brio::graphics::Color m_Color;
};

using ControlStatePtr = boost::intrusive_ptr<CControlState>;

}  // namespace tarn::le
