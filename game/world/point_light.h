// A point light of the level: a level object on layer 400 that lights the images within its outer
// circle, at full strength within the inner circle and falling off beyond it. Its key states move
// it and change its colour; it draws itself only as a debug marker.
#pragma once

#include <memory>

#include "game/world/animated_object.h"
#include "game/level_data/animated_object_state.h"
#include "game/world/level_object.h"
#include "game/level_data/light.h"

namespace tarn {

namespace le {
struct Light;
}

/// A point light's key state: its position and colour besides the path position.
class CPointLightState : public CAnimatedObjectState {
public:
    std::unique_ptr<CAnimatedObjectState> Clone() const override {
        return std::make_unique<CPointLightState>(*this);
    }
    brio::misc::Vector<float> position;
    brio::graphics::Color color{0, 0, 0, 0};
};

class CPointLight : public CLevelObject, public CAnimatedObject, public CLight {
public:
    static const TypeId ClassTypeId;
    static constexpr std::int32_t RenderLayer = 400;

    /// Circles 0, at (0, 0), on layer 400; its animation runs on a child of "animation_timer".
    explicit CPointLight(CLevel* level = nullptr);

    const TypeId& GetTypeId() const override { return ClassTypeId; }
    /// The debug marker (two crossed lines in the light's colour) while debug rendering is on.
    void Draw(brio::graphics::CRenderer& renderer) override;
    brio::misc::Vector<float> GetPos() const override { return m_Position; }
    /// The level's per-frame step: the animation, then the effects.
    virtual void UpdateFrame();

    /// False: a point light takes no key state of its own (its states come with its level record).
    bool AddKeyState(float /*time*/) override { return false; }
    std::unique_ptr<CAnimatedObjectState> CreateState() override { return std::make_unique<CPointLightState>(); }
    bool ApplyState(const CAnimatedObjectState* from, const CAnimatedObjectState* to, float k) override;

    void Apply(brio::graphics::CRenderer& renderer, const brio::graphics::CImage& image,
               const brio::misc::Matrix<float>& worldToImage, float intensity,
               brio::graphics::Color* sum) const override;
    void DrawMarker(brio::graphics::CRenderer& renderer) override { Draw(renderer); }

    /// From the level's record: colour, position, circles, id and the animation, with the path of the
    /// light's level that the record names (none without a level).
    void SetFromRecord(const le::Light& record);

    void SetPos(float x, float y) { m_Position = {x, y}; }
    /// The outer circle becomes the larger of the two.
    void SetCircles(float inner, float outer);
    float GetInnerCircle() const { return m_Inner; }
    float GetOuterCircle() const { return m_Outer; }

    /// The falloff at squared distance d2 from the light: 1 within the inner circle, 0 from the
    /// outer circle on, else 1 - (d2 - inner²) / outer², clamped.
    float Falloff(float d2) const;

private:
    float m_Inner = 0;
    float m_Outer = 0;
    brio::misc::Vector<float> m_Position;
};

}  // namespace tarn
