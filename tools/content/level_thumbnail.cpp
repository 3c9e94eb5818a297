#include "level_thumbnail.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/base/text_conversion.h"
#include "engine/core/settings_group.h"
#include "engine/graphics/image_codec.h"
#include "game/level_data/effect_data.h"
#include "game/level_data/level.h"
#include "game/level_data/level_object.h"

namespace tarn::content {

namespace {

using brio::core::CSettingsGroup;

// The screen the thumbnail shows, in level units.
constexpr float ScreenWidth = 1024.0f;
constexpr float ScreenHeight = 768.0f;
constexpr float ScaleX = tarn::le::ThumbnailSize / ScreenWidth;
constexpr float ScaleY = tarn::le::ThumbnailSize / ScreenHeight;
// Level units per thumbnail pixel, for the width of anti-aliased edges.
constexpr float UnitsPerPixel = 2.0f / (ScaleX + ScaleY);

const Rgba Neutral = Hex(0x808080);
const Rgba NightSky = Hex(0x101828);
const Rgba ExplosionRing = Hex(0xff8020);

/// A point of the thumbnail in level units.
std::pair<float, float> ToLevel(float x, float y) { return {x / ScaleX, y / ScaleY}; }

/// The point relative to the centre, turned back by angle (radians).
std::pair<float, float> ToLocal(float x, float y, const brio::misc::Vector<float>& centre, float angle) {
    const float dx = x - centre.x, dy = y - centre.y;
    const float c = std::cos(angle), s = std::sin(angle);
    return {c * dx + s * dy, -s * dx + c * dy};
}

/// Distance in thumbnail pixels from the level-unit distance of a shape.
template <typename Shape>
std::function<float(float, float)> InPixels(Shape shape) {
    return [shape](float x, float y) {
        const auto [lx, ly] = ToLevel(x, y);
        return shape(lx, ly) / UnitsPerPixel;
    };
}

Rgba Tinted(const Rgba& colour, const brio::graphics::Color& tint) {
    return {colour.r * tint.r / 255.0f, colour.g * tint.g / 255.0f, colour.b * tint.b / 255.0f,
            colour.a * tint.a / 255.0f};
}

std::uint32_t Packed(const Rgba& c) {
    auto channel = [](float v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return 0xff000000u | channel(c.r) << 16 | channel(c.g) << 8 | channel(c.b);
}

}  // namespace

LevelThumbnail::LevelThumbnail(std::filesystem::path content, const CSettingsGroup& settings)
    : m_Content(std::move(content)), m_Settings(settings) {}

Rgba LevelThumbnail::PictureColour(const std::wstring& imageId) {
    const auto known = m_Colours.find(imageId);
    if (known != m_Colours.end()) return known->second;
    Rgba mean = Neutral;
    const CSettingsGroup* entry =
        imageId.empty() ? nullptr : m_Settings.GetChild(L"Resources").GetChildByAttributeRef(L"image", L"id", imageId, true);
    std::string file = entry ? brio::misc::WideToUtf8(entry->GetValue(L"file")) : std::string();
    std::replace(file.begin(), file.end(), '\\', '/');
    brio::graphics::ImageBuffer picture;
    if (!file.empty() && brio::graphics::LoadImage((m_Content / file).wstring(), false, picture)) {
        double r = 0, g = 0, b = 0, weight = 0;
        for (std::int32_t i = 0; i < picture.width * picture.height; ++i) {
            const std::uint32_t p = picture.pixels[i];
            const double a = (p >> 24) / 255.0;
            r += a * ((p >> 16) & 255);
            g += a * ((p >> 8) & 255);
            b += a * (p & 255);
            weight += a;
        }
        if (weight > 0)
            mean = {static_cast<float>(r / weight / 255), static_cast<float>(g / weight / 255),
                    static_cast<float>(b / weight / 255), 1.0f};
    }
    m_Colours.emplace(imageId, mean);
    return mean;
}

Rgba LevelThumbnail::BackgroundTint(const std::wstring& background) {
    // The biggest picture of the background, mixed into the night sky by the share of the screen it
    // covers at its first key state.
    const CSettingsGroup* entry =
        m_Settings.GetChild(L"Backgrounds").GetChildByAttributeRef(L"background", L"name", background);
    if (!entry) return NightSky;
    std::wstring biggest;
    float area = 0;
    for (const CSettingsGroup::Ptr& object : entry->GetChild(L"objects").GetChildren()) {
        const CSettingsGroup& state = object->GetChild(L"animation").GetChild(L"state");
        const float covered = state.GetFloatValue(L"width") * state.GetFloatValue(L"height");
        if (object->GetId() == L"image" && covered > area) {
            area = covered;
            biggest = object->GetValue(L"res_id");
        }
    }
    if (biggest.empty()) return NightSky;
    return Mix(NightSky, PictureColour(biggest), std::min(1.0f, area / (ScreenWidth * ScreenHeight)));
}

bool LevelThumbnail::Explodes(const std::wstring& destructionEffect) const {
    const CSettingsGroup* entry =
        m_Settings.GetChild(L"Effects").GetChildByAttributeRef(L"effect", L"id", destructionEffect);
    return entry && entry->GetValue(L"type") == L"brick_explosion_effect";
}

void LevelThumbnail::PaintObjects(Canvas& canvas, const tarn::le::ObjectLists& objects) {
    for (const tarn::le::Brick& brick : objects.Bricks) {
        if (!brick.Template) continue;
        const brio::misc::Vector<float> centre = brick.Pos;
        const float angle = brick.Angle, w = brick.Size.x, h = brick.Size.y;
        std::function<float(float, float)> shape;
        switch (brick.Template->GetShape()) {
            case CBrickTemplate::ShapeCircle:
                shape = InPixels([centre, w](float x, float y) { return CircleDistance(x, y, centre.x, centre.y, w / 2); });
                break;
            case CBrickTemplate::ShapeTriangle:
                // Apex up, the centroid on the brick's position.
                shape = InPixels([centre, angle, w, h](float x, float y) {
                    const auto [lx, ly] = ToLocal(x, y, centre, angle);
                    return PolygonDistance(lx, ly, {0, -h * 2 / 3, -w / 2, h / 3, w / 2, h / 3});
                });
                break;
            default:
                shape = InPixels([centre, angle, w, h](float x, float y) {
                    const auto [lx, ly] = ToLocal(x, y, centre, angle);
                    return RoundBoxDistance(lx, ly, 0, 0, w / 2, h / 2, std::min(w, h) / 8);
                });
                break;
        }
        const CBrickTemplate::Image* picture = brick.Template->GetImageForHp(brick.Hp);
        if (!picture) picture = brick.Template->GetMaxHpImage();
        const Rgba colour = Tinted(PictureColour(picture ? picture->GetImageId() : std::wstring()), brick.Color);
        // A dark outline keeps neighbouring bricks apart.
        canvas.Fill(shape, Scale(colour, 0.45f));
        canvas.Fill([shape](float x, float y) { return shape(x, y) + 0.6f; }, colour);
        const EffectDataPtr& destroy = brick.Template->GetDestroyEffect();
        if (destroy && Explodes(destroy->GetId()))
            canvas.Fill([shape](float x, float y) { return std::fabs(shape(x, y) + 0.5f) - 0.5f; }, ExplosionRing);
        for (const EffectDataPtr& effect : brick.Effects) {
            const auto* gem = dynamic_cast<const CImageEffectData*>(effect.get());
            if (!gem || effect->GetType() != ImageEffectType) continue;
            const float radius = std::min(w, h) / 4;
            canvas.Fill(InPixels([centre, radius](float x, float y) { return CircleDistance(x, y, centre.x, centre.y, radius); }),
                        PictureColour(gem->GetImage().GetImageId()));
        }
    }
    for (const tarn::le::CSpecialObject& object : objects.SpecialObjects) {
        const brio::misc::Vector<float> centre = object.Pos;
        const float radius = std::max(object.Size.x, object.Size.y) / 2;
        const Rgba colour = Tinted(PictureColour(object.ImageId), object.Color);
        const auto disc = InPixels([centre, radius](float x, float y) { return CircleDistance(x, y, centre.x, centre.y, radius); });
        canvas.Fill(disc, Rgba{colour.r, colour.g, colour.b, colour.a * 0.35f});
        canvas.Fill([disc](float x, float y) { return std::fabs(disc(x, y) + 0.6f) - 0.6f; }, colour);
    }
}

std::vector<std::uint32_t> LevelThumbnail::Paint(const tarn::le::LevelData& level, const std::wstring& background) {
    Canvas canvas(tarn::le::ThumbnailSize, tarn::le::ThumbnailSize);
    const Rgba tint = BackgroundTint(background);
    canvas.VerticalGradient(Scale(tint, 1.15f), Scale(tint, 0.6f));
    for (const tarn::le::Layer& layer : level.Layers) {
        PaintObjects(canvas, layer.Objects);
        for (const tarn::le::ObjectGroup& group : layer.Groups) PaintObjects(canvas, group.Objects);
    }
    std::vector<std::uint32_t> pixels;
    pixels.reserve(static_cast<std::size_t>(canvas.Width()) * canvas.Height());
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x) pixels.push_back(Packed(canvas.Get(x, y)));
    return pixels;
}

}  // namespace tarn::content
