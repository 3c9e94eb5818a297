#include "game/level_data/light.h"

#include <algorithm>
#include <cmath>

#include "engine/core/application.h"
#include "engine/core/settings_group.h"
#include "engine/core/settings_value.h"
#include "engine/graphics/image.h"
#include "engine/graphics/renderer.h"
#include "engine/misc/xml_writer.h"
#include "game/render/normal_map_pass.h"

namespace tarn {

using brio::graphics::Color;
using brio::misc::Vector;

namespace {

constexpr float MinDirectionLength = 0.001f;
constexpr int MaxLightningUnread = -1;
int g_MaxLightning = MaxLightningUnread;

Vector<float> RectCentre(const brio::graphics::CImage& image) {
    const auto& r = image.GetRect();
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

int ScaleChannel(int channel, float scale) {
    return std::clamp(static_cast<int>(static_cast<float>(channel) * scale), 0, 255);
}

}  // namespace

bool CLight::Load(const brio::core::CSettingsGroup& group) {
    if (group.IsValue(L"color")) m_Color = brio::graphics::StringToColor(group.GetValue(L"color"));
    if (group.IsValue(L"id")) m_Id = group.GetValue(L"id");
    return true;
}

int CLight::GetMaxLightning() {
    if (g_MaxLightning == MaxLightningUnread) {
        const brio::core::CApplication* app = brio::core::GetApplication();
        g_MaxLightning = app ? app->GetSettings().GetChild(L"Constants").GetChild(L"light").GetIntValue(L"max_lightning")
                             : 0;
    }
    return g_MaxLightning;
}

void CLight::ForgetMaxLightning() { g_MaxLightning = MaxLightningUnread; }

bool CLight::AddsNothing(const Color* sum) const {
    if (m_Color.a < 1) return true;
    if (!sum) return false;
    const int max = GetMaxLightning();
    return sum->r >= max && sum->g >= max && sum->b >= max;
}

Color CLight::TakeContribution(float intensity, Color* sum) const {
    const float scale = intensity * static_cast<float>(m_Color.a) / 255.0f;
    Color c(ScaleChannel(m_Color.r, scale), ScaleChannel(m_Color.g, scale), ScaleChannel(m_Color.b, scale),
            ScaleChannel(m_Color.a, scale));
    if (sum) {
        const int max = GetMaxLightning();
        c.r = std::min(c.r, max - sum->r);
        c.g = std::min(c.g, max - sum->g);
        c.b = std::min(c.b, max - sum->b);
        sum->r += c.r;
        sum->g += c.g;
        sum->b += c.b;
    }
    return c;
}

bool CDirectionalLight::Load(const brio::core::CSettingsGroup& group) {
    CLight::Load(group);
    SetDirection({group.GetFloatValue(L"dir_x"), group.GetFloatValue(L"dir_y")});
    if (group.IsValue(L"shadow_dist")) m_ShadowDistance = group.GetFloatValue(L"shadow_dist");
    if (group.IsValue(L"shadow_alpha")) m_ShadowAlpha = group.GetIntValue(L"shadow_alpha");
    return true;
}

void CDirectionalLight::Write(brio::misc::CXmlElement& parent) const {
    brio::misc::CXmlElement element(parent, "dir_light");
    element.Attr("id", m_Id);
    element.Attr("color", static_cast<int>(m_Color.ToPacked()));
    element.Attr("dir_x", brio::core::FloatToString(m_Direction.x));
    element.Attr("dir_y", brio::core::FloatToString(m_Direction.y));
    element.Attr("shadow_dist", brio::core::FloatToString(m_ShadowDistance));
    element.Attr("shadow_alpha", m_ShadowAlpha);
}

void CDirectionalLight::SetDirection(const Vector<float>& direction) {
    if (std::sqrt(direction.ModSqr()) >= MinDirectionLength) m_Direction = direction;
}

Vector<float> CDirectionalLight::ImageDirection(const brio::graphics::CImage& image,
                                                const brio::misc::Matrix<float>& worldToImage,
                                                const Vector<float>& direction, float sign) {
    const Vector<float> c = RectCentre(image);
    const Vector<float> level = c * brio::misc::MatrixInvert(worldToImage) + direction * (10.0f * sign);
    const Vector<float> v = level * worldToImage - c;
    const float length = std::sqrt(v.ModSqr());
    return length > 0 ? v / length : Vector<float>();
}

void CDirectionalLight::Apply(brio::graphics::CRenderer& renderer, const brio::graphics::CImage& image,
                              const brio::misc::Matrix<float>& worldToImage, float intensity, Color* sum) const {
    if (AddsNothing(sum)) return;
    const Color contribution = TakeContribution(intensity, sum);
    if (contribution.r <= 0 && contribution.g <= 0 && contribution.b <= 0) return;
    const Vector<float> v = ImageDirection(image, worldToImage, m_Direction, -1.0f);
    const float k = 1.0f / std::sqrt(3.0f);
    DrawNormalMapped({v.x * k, -v.y * k, k}, contribution, renderer, image);
}

void CDirectionalLight::DrawShadow(brio::graphics::CRenderer& renderer, const brio::graphics::CImage& image,
                                   const brio::misc::Matrix<float>& worldToImage) const {
    if (!image.GetTexture()) return;
    const Vector<float> offset = ImageDirection(image, worldToImage, m_Direction, 1.0f) * m_ShadowDistance;
    brio::graphics::CRendererStateGuard guard(&renderer);
    renderer.PushState();
    renderer.SetColor(Color(renderer.GetColor()).Modulate(Color(0, 0, 0, m_ShadowAlpha)));
    renderer.ApplyMatrix(brio::misc::MatrixTranslation(offset.x, offset.y));
    image.Draw(&renderer);
}

}  // namespace tarn
