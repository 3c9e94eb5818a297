// game/render: what the level draws over its objects: the lighting pass and the HUD pieces.
// The lighting pass of the level's lights: an image just drawn is drawn once more through its normal
// map, the texture named like it up to the last "_" of a name holding "_nm" ("tile_nm_red" is lit
// through "tile_nm"). Each pixel gains (normal . light vector) x the light's colour x the image's
// alpha, added to the screen: on the device a DOT3 stage against the texture factor, which holds the
// light vector encoded as a colour, then a stage that takes the light colour and the image's alpha.
#pragma once

namespace brio::graphics {
class CAnimatedTexture;
class CImage;
class CRenderer;
struct Color;
}  // namespace brio::graphics

namespace tarn {

/// A unit vector in the image's own coordinates, y pointing up.
struct LightVector {
    float x = 0;
    float y = 0;
    float z = 0;
};

/// The texture's normal map or null; the name of each texture is examined once and the answer kept.
const brio::graphics::CAnimatedTexture* GetNormalMap(const brio::graphics::CAnimatedTexture* texture);
/// Forgets every kept answer (the resource manager that held the textures is gone).
void ForgetNormalMaps();
/// Each component c as clamp(truncate((c + 1) x 0.5 x 255), 0, 255) in red, green and blue, alpha 255.
unsigned int EncodeLightVector(const LightVector& v);
/// The pass for one image and one light; nothing when the device lacks DOT3 or two texture units,
/// the texture has no normal map, either texture has no frame at the image's time, or the image
/// yields no geometry.
void DrawNormalMapped(const LightVector& v, const brio::graphics::Color& color, brio::graphics::CRenderer& renderer,
                      const brio::graphics::CImage& image);

}  // namespace tarn
