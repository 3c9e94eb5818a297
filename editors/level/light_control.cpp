#include "editors/level/light_control.h"

#include "engine/graphics/renderer.h"
#include "game/common/game_utils.h"
#include "game/world/point_light.h"

namespace tarn::le {

namespace {

constexpr int CircleSegments = 8;
const brio::graphics::Color CircleColor{255, 255, 0, 255};
const brio::graphics::Color OutlineColor{255, 255, 255, 255};

}  // namespace

CLightControl::CLightControl(TreeNode* node, const Light& record, const CPathEditorControl* paths)
    : CGenericControl(node, record) {
    InitFromRecord(paths);
}

void CLightControl::SetSize(float, float) {
    CControl::SetSize(Size, Size);
}

void CLightControl::SetAngle(float angle) {
    CControl::SetAngle(angle);
}

void CLightControl::Draw(brio::graphics::CRenderer& renderer, const LightControls&,
                         const CDirectionalLight&) {
    DrawCircle(renderer, m_Pos.x, m_Pos.y, m_Size.x / 2.0f, CircleSegments, CircleColor);
    if (!IsSelected()) return;
    const Vector<float> half = m_Size / 2.0f;
    const Vector<float> corners[] = {m_Pos - half,
                                     {m_Pos.x + half.x, m_Pos.y - half.y},
                                     m_Pos + half,
                                     {m_Pos.x - half.x, m_Pos.y + half.y}};
    for (int i = 0; i < 4; ++i) renderer.RenderLine(corners[i], corners[(i + 1) % 4], OutlineColor);
}

void CLightControl::LightImage(brio::graphics::CRenderer& renderer, const brio::graphics::CImage& image,
                               const brio::misc::Matrix<float>& worldToImage, float k,
                               brio::graphics::Color& sum) const {
    CPointLight light;
    light.SetPos(m_Pos.x, m_Pos.y);
    light.SetCircles(m_Data.InnerCircle, m_Data.OuterCircle);
    light.SetColor(m_Color);
    light.Apply(renderer, image, worldToImage, k, &sum);
}

void CLightControl::WriteRecord(Light& record) const {
    static_cast<LevelObjectRecord&>(record) = m_Data;
    record.InnerCircle = m_Data.InnerCircle;
    record.OuterCircle = m_Data.OuterCircle;
    WriteAnimation(record);
}

void CLightControl::AppendLightRecord(std::vector<Light>& list, int& counter) const {
    AppendRecord(list, counter);
}

}  // namespace tarn::le
