// An object of an animated background scene: a key-frame animated object (with tarn::
// CBackgroundObjectState key states) that is also a widget, drawn by its background. The two kinds that
// the backgrounds file holds are tarn::CBackgroundImageObject ("image") and tarn::
// CBackgroundParticleObject ("particle_system"); this base draws nothing of its own.
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <string>

#include "engine/gui/widget.h"
#include "game/world/animated_object.h"
#include "game/world/background_object_state.h"

namespace tarn {

class CBackgroundObject : public CAnimatedObject, public brio::gui::CWidget {
public:
    using Ptr = boost::intrusive_ptr<CBackgroundObject>;

    /// The animation runs on a new child timer of parent (of the root timer when null).
    CBackgroundObject(const std::wstring& resId, brio::core::CTimer* parent);
    ~CBackgroundObject() override;

    /// Position, path position, size, colour, angle, layer and flips into a CBackgroundObjectState.
    void CaptureState(CAnimatedObjectState* state) override;
    /// An object element: "additive" and "fix_emiter", then its "animation" child.
    void Load(const brio::core::CSettingsGroup& group) override;
    std::unique_ptr<CAnimatedObjectState> CreateState() override;
    bool ApplyState(const CAnimatedObjectState* from, const CAnimatedObjectState* to, float k) override;
    virtual void SetFixEmitter(bool fix) { m_FixEmitter = fix; }
    /// A new object of the same kind and resource id, on a timer under the same parent.
    virtual Ptr Clone() const;

    /// On a path with snap, the object is centred on the path's point nearest to its centre.
    void SetOffset(float x, float y) override;
    /// Keeps the turn about the centre.
    void SetSize(float width, float height) override;
    void DoUpdate() override;
    void DoDraw(brio::graphics::CRenderer* renderer) override;

    const std::wstring& GetResId() const { return m_ResId; }
    /// Degrees; the widget turns about its centre.
    float GetAngle() const { return m_Angle; }
    void SetAngle(float angle);
    bool IsAdditive() const { return m_Additive; }
    void SetAdditive(bool additive) { m_Additive = additive; }
    bool IsFixEmitter() const { return m_FixEmitter; }
    bool IsVerticalFlip() const { return m_VerticalFlip; }
    void SetVerticalFlip(bool flip) { m_VerticalFlip = flip; }
    bool IsHorizontalFlip() const { return m_HorizontalFlip; }
    void SetHorizontalFlip(bool flip) { m_HorizontalFlip = flip; }

protected:
    /// Draws the visual in the widget's coordinates, flips applied.
    virtual void DrawContent(brio::graphics::CRenderer& /*renderer*/) {}
    /// Runs after every move of the widget.
    virtual void OnMoved() {}
    /// Moves the widget without snapping.
    void MoveTo(float x, float y);

private:
    std::wstring m_ResId;
    float m_Angle = 0.0f;
    bool m_Additive = false;
    bool m_FixEmitter = false;
    bool m_VerticalFlip = false;
    bool m_HorizontalFlip = false;
};

}  // namespace tarn
