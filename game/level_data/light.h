// The level's lights: the description every light shares (colour, id) and the directional light
// that casts every object's shadow and lights every lit image from one direction. Lighting adds to
// an image already drawn: each light draws the image once more through its normal map, with the
// light's share of a per-channel budget (max lightning) that one image accumulates over all lights.
#pragma once

#include <string>

#include "engine/base/matrix.h"
#include "engine/base/vector.h"
#include "engine/base/color.h"

namespace brio::core {
class CSettingsGroup;
}
namespace brio::graphics {
class CImage;
class CRenderer;
}  // namespace brio::graphics
namespace brio::misc {
class CXmlElement;
}

namespace tarn {

class CLight {
public:
    /// Colour all 0, empty id.
    CLight() : m_Color(0, 0, 0, 0) {}
    CLight(const CLight&) = default;
    CLight& operator=(const CLight&) = default;
    virtual ~CLight() = default;

    /// "color" (colour text) and "id" when present; true.
    virtual bool Load(const brio::core::CSettingsGroup& group);
    /// Adds this light to an image just drawn; worldToImage maps level coordinates into the image's
    /// own (the inverse of its drawing matrix). sum (may be null) is the image's light so far.
    virtual void Apply(brio::graphics::CRenderer& renderer, const brio::graphics::CImage& image,
                       const brio::misc::Matrix<float>& worldToImage, float intensity,
                       brio::graphics::Color* sum) const = 0;
    virtual void DrawShadow(brio::graphics::CRenderer& /*renderer*/, const brio::graphics::CImage& /*image*/,
                            const brio::misc::Matrix<float>& /*worldToImage*/) const {}
    virtual void DrawMarker(brio::graphics::CRenderer& /*renderer*/) {}

    void SetColor(const brio::graphics::Color& color) { m_Color = color; }
    const brio::graphics::Color& GetColor() const { return m_Color; }
    void SetId(const std::wstring& id) { m_Id = id; }
    const std::wstring& GetId() const { return m_Id; }

    /// Constants/light attribute "max_lightning"; 0 when missing or empty. Read on first use.
    static int GetMaxLightning();
    /// The next GetMaxLightning reads the settings again.
    static void ForgetMaxLightning();

    /// The colour scaled by intensity x alpha / 255 (each channel truncated and clamped to 0..255);
    /// with a sum, red, green and blue are cut to what the budget leaves and added to the sum.
    brio::graphics::Color TakeContribution(float intensity, brio::graphics::Color* sum) const;
    /// The colour's alpha is below 1, or the sum has used up the budget in red, green and blue.
    bool AddsNothing(const brio::graphics::Color* sum) const;

protected:
    brio::graphics::Color m_Color;
    std::wstring m_Id;
};

class CDirectionalLight : public CLight {
public:
    static constexpr float DefaultShadowDistance = 5.0f;
    static constexpr int DefaultShadowAlpha = 255;

    /// Direction (1, 0), shadow distance 5, shadow alpha 255.
    CDirectionalLight() = default;
    CDirectionalLight(const CDirectionalLight&) = default;
    CDirectionalLight& operator=(const CDirectionalLight&) = default;

    /// The dir_light element: the light's values, then dir_x and dir_y (taken when at least 0.001
    /// long, not normalised), shadow_dist and shadow_alpha when present.
    bool Load(const brio::core::CSettingsGroup& group) override;
    /// Writes the empty element dir_light.
    void Write(brio::misc::CXmlElement& parent) const;
    void Apply(brio::graphics::CRenderer& renderer, const brio::graphics::CImage& image,
               const brio::misc::Matrix<float>& worldToImage, float intensity,
               brio::graphics::Color* sum) const override;
    /// The image in black at the shadow alpha, moved away from the light; nothing without a texture.
    void DrawShadow(brio::graphics::CRenderer& renderer, const brio::graphics::CImage& image,
                    const brio::misc::Matrix<float>& worldToImage) const override;

    /// Ignored when shorter than 0.001.
    void SetDirection(const brio::misc::Vector<float>& direction);
    const brio::misc::Vector<float>& GetDirection() const { return m_Direction; }
    void SetShadowDistance(float distance) { m_ShadowDistance = distance; }
    float GetShadowDistance() const { return m_ShadowDistance; }
    void SetShadowAlpha(int alpha) { m_ShadowAlpha = alpha; }
    int GetShadowAlpha() const { return m_ShadowAlpha; }

    /// The unit vector, in the image's coordinates, from the image's centre towards the point 10
    /// level units along the direction times sign; (0, 0) when they coincide.
    static brio::misc::Vector<float> ImageDirection(const brio::graphics::CImage& image,
                                                    const brio::misc::Matrix<float>& worldToImage,
                                                    const brio::misc::Vector<float>& direction, float sign);

private:
    brio::misc::Vector<float> m_Direction{1.0f, 0.0f};
    float m_ShadowDistance = DefaultShadowDistance;
    int m_ShadowAlpha = DefaultShadowAlpha;
};

}  // namespace tarn
