#include "editors/level/brick_control.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/graphics/image.h"
#include "engine/graphics/renderer.h"
#include "game/common/game_utils.h"

namespace tarn::le {

namespace {

/// The template picture's size at scale 1.
constexpr float PictureWidth = 50.0f;
constexpr float PictureHeight = 26.0f;
/// A quarter turn of the circle outline, with pi taken as 3.1415.
constexpr float CircleOutlineStep = 3.1415f / 4.0f;
const brio::graphics::Color OutlineColor{255, 255, 255, 255};

enum BrickIcon { IconScript, IconBonus, IconNotNeeded, IconPhysical, IconCount };

const wchar_t* const IconIds[IconCount] = {L"gui_controls_scriptbrick_icon", L"gui_controls_bonusbrick_icon",
                                           L"gui_controls_notneedbrick_icon",
                                           L"gui_controls_physicalbrick_icon"};

}  // namespace

CBrickControl::CBrickControl(TreeNode* node, const Brick& record, const CPathEditorControl* paths)
    : CGenericControl(node, record) {
    if (!m_Data.Template)
        GetLuaLogChannel().LogString(
            brio::core::Error,
            L"Brick \"" + m_Data.Id + L"\": no brick template \"" + m_Data.TemplateId + L"\"");
    InitFromRecord(paths);
}

int CBrickControl::Shape() const {
    return m_Data.Template ? m_Data.Template->GetShape() : CBrickTemplate::ShapeRectangle;
}

void CBrickControl::SetSize(float width, float height) {
    m_Data.SetSize(width, height);
    m_Size = m_Data.Size;
}

Vector<float> CBrickControl::GetPivot() const {
    if (Shape() == CBrickTemplate::ShapeTriangle) return {m_Size.x / 2.0f, m_Size.y / 1.5f};
    return CControl::GetPivot();
}

bool CBrickControl::IsProportional() const {
    return Shape() != CBrickTemplate::ShapeRectangle;
}

bool CBrickControl::HasAnimation() const {
    return m_Data.PhysicalState == CBrickTemplate::PhysicalStatic && !GetParentGroup();
}

void CBrickControl::SetSnap(bool snap) {
    CGenericControl::SetSnap(snap && HasAnimation());
}

void CBrickControl::ApplyData() {
    CGenericControl::ApplyData();
    m_HpImage = m_Data.Template ? m_Data.Template->GetImageForHp(m_Data.Hp) : nullptr;
}

void CBrickControl::SetTemplate(const CBrickTemplate& brickTemplate) {
    m_Data.SetTemplate(brickTemplate);
    ApplyData();
}

void CBrickControl::SetPhysicalState(std::int32_t state) {
    m_Data.PhysicalState = state;
    if (!HasAnimation()) SetSnap(false);
}

void CBrickControl::SetLightK(float k) {
    m_Data.LightK = std::clamp(k, 0.0f, 1.0f);
}

void CBrickControl::SetHp(std::int32_t hp) {
    if (m_Data.Template) {
        const int maxHp = m_Data.Template->GetMaxHp();
        hp = std::clamp(hp, std::min(1, maxHp), std::max(1, maxHp));
    }
    m_Data.Hp = hp;
    m_HpImage = m_Data.Template ? m_Data.Template->GetImageForHp(m_Data.Hp) : nullptr;
}

void CBrickControl::SetScript(int index, const std::string& text) {
    if (index >= 0 && index < static_cast<int>(m_Data.Scripts.size())) m_Data.Scripts[index] = text;
}

void CBrickControl::Draw(brio::graphics::CRenderer& renderer, const LightControls& lights,
                         const CDirectionalLight& directional) {
    renderer.PushState();
    brio::graphics::CRendererStateGuard outer(&renderer);
    const brio::misc::Matrix<float> transform = GetTransform();
    renderer.ApplyMatrix(transform);
    {
        renderer.PushState();
        brio::graphics::CRendererStateGuard inner(&renderer);
        renderer.SetColor(renderer.GetColor() * m_Color);
        const int shape = Shape();
        const float sx = m_Size.x / PictureWidth;
        const float sy = shape == CBrickTemplate::ShapeRectangle ? m_Size.y / PictureHeight : sx;
        const brio::misc::Matrix<float> scale = brio::misc::MatrixScale(sx, sy);
        renderer.ApplyMatrix(scale);
        if (m_HpImage) {
            const brio::graphics::CImage& image = m_HpImage->GetImage();
            image.Draw(&renderer);
            ApplyLights(renderer, image, lights, directional, brio::misc::MatrixInvert(scale * transform),
                        m_Data.LightK);
            if (g_ShowBrickIcons) DrawIcons(renderer);
        }
    }
    if (IsSelected()) DrawOutline(renderer);
}

void CBrickControl::DrawIcons(brio::graphics::CRenderer& renderer) const {
    const brio::misc::Rect<float>& picture = m_HpImage->GetImage().GetRect();
    const bool shown[IconCount] = {std::any_of(m_Data.Scripts.begin(), m_Data.Scripts.end(),
                                               [](const std::string& s) { return !s.empty(); }),
                                   !m_Data.Bonuses.empty(), (m_Data.Flags & FlagNotNeedToWin) != 0,
                                   m_Data.PhysicalState != CBrickTemplate::PhysicalStatic};
    float cursor = picture.width;
    for (int i = 0; i < IconCount; ++i) {
        const brio::graphics::CImage& icon = EditorIcon(IconIds[i]);
        if (!shown[i] || !icon.GetTexture()) continue;
        const brio::misc::Vector<int> size = icon.GetTextureSize();
        const float w = static_cast<float>(size.x), h = static_cast<float>(size.y);
        icon.Draw(&renderer, brio::misc::Rect<float>(cursor - w, picture.height - h, w, h));
        cursor -= w;
    }
}

void CBrickControl::DrawOutline(brio::graphics::CRenderer& renderer) const {
    const float w = m_Size.x, h = m_Size.y;
    std::vector<Vector<float>> points;
    switch (Shape()) {
        case CBrickTemplate::ShapeTriangle:
            points = {{0, h}, {w / 2.0f, 0}, {w, h}, {0, h}};
            break;
        case CBrickTemplate::ShapeCircle: {
            const Vector<float> centre(w / 2.0f, h / 2.0f);
            const float c = std::cos(CircleOutlineStep), s = std::sin(CircleOutlineStep);
            Vector<float> point(0, h / 2.0f);
            for (int i = 0; i < 9; ++i) {
                const Vector<float> d = point - centre;
                point = centre + Vector<float>(d.x * c - d.y * s, d.x * s + d.y * c);
                points.push_back(point);
            }
            break;
        }
        default:
            points = {{0, 0}, {w, 0}, {w, h}, {0, h}, {0, 0}};
    }
    for (std::size_t i = 1; i < points.size(); ++i)
        renderer.RenderLine(points[i - 1], points[i], OutlineColor);
}

void CBrickControl::WriteRecord(Brick& record) const {
    record = m_Data;
    WriteAnimation(record);
}

void CBrickControl::AppendBrickRecord(const TreeNode& node, std::vector<Brick>& list, int& counter) {
    const auto* brick =
        dynamic_cast<const CBrickControl*>(reinterpret_cast<const CControl*>(node.GetUserData()));
    if (brick) brick->AppendRecord(list, counter);
}

}  // namespace tarn::le
