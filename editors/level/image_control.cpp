#include "editors/level/image_control.h"

#include "engine/core/log.h"
#include "engine/core/settings_group.h"
#include "engine/graphics/image.h"
#include "engine/graphics/renderer.h"
#include "game/common/game_utils.h"
#include "game/fx/composite_particle_system.h"

namespace tarn::le {

namespace {

const brio::graphics::Color OutlineColor{255, 255, 255, 255};

void LogMissingPicture(const std::wstring& objectId, const std::wstring& imageId) {
    if (imageId.empty()) return;
    GetLuaLogChannel().LogString(brio::core::Error,
                                 L"Object \"" + objectId + L"\": no image \"" + imageId + L"\"");
}

}  // namespace

template <class Extra>
void DrawPictureControl(const CControl& control, const brio::graphics::CImage& picture,
                        brio::graphics::CRenderer& renderer, const LightControls& lights,
                        const CDirectionalLight& directional, Extra extra) {
    renderer.PushState();
    brio::graphics::CRendererStateGuard outer(&renderer);
    const brio::misc::Matrix<float> transform = control.GetTransform();
    renderer.ApplyMatrix(transform);
    const Vector<float>& size = control.GetSize();
    {
        renderer.PushState();
        brio::graphics::CRendererStateGuard inner(&renderer);
        renderer.SetColor(renderer.GetColor() * control.GetColor());
        const brio::misc::Rect<float>& rect = picture.GetRect();
        if (rect.width > 0.0f && rect.height > 0.0f) {
            const brio::misc::Matrix<float> scale =
                brio::misc::MatrixScale(size.x / rect.width, size.y / rect.height);
            renderer.ApplyMatrix(scale);
            picture.Draw(&renderer);
            control.ApplyLights(renderer, picture, lights, directional,
                                brio::misc::MatrixInvert(scale * transform), 1.0f);
        }
        extra();
    }
    if (!control.IsSelected()) return;
    const Vector<float> corners[] = {{0, 0}, {size.x, 0}, {size.x, size.y}, {0, size.y}};
    for (int i = 0; i < 4; ++i) renderer.RenderLine(corners[i], corners[(i + 1) % 4], OutlineColor);
}

// --- images ---

CImageControl::CImageControl(TreeNode* node, const Image& record, const CPathEditorControl* paths)
    : CGenericControl(node, record) {
    if (!m_Data.image.GetImage().GetTexture()) LogMissingPicture(m_Data.Id, m_Data.image.GetImageId());
    InitFromRecord(paths);
}

void CImageControl::Draw(brio::graphics::CRenderer& renderer, const LightControls& lights,
                         const CDirectionalLight& directional) {
    DrawPictureControl(*this, m_Data.image.GetImage(), renderer, lights, directional, [] {});
}

void CImageControl::WriteRecord(Image& record) const {
    static_cast<LevelObjectRecord&>(record) = m_Data;
    record.image = m_Data.image;
    WriteAnimation(record);
}

void CImageControl::AppendImageRecord(std::vector<Image>& list, int& counter) const {
    AppendRecord(list, counter);
}

// --- special objects ---

CSpecialObjectControl::CSpecialObjectControl(TreeNode* node, const CSpecialObject& record,
                                             const CPathEditorControl* paths)
    : CGenericControl(node, record), m_Image(record.ImageId), m_Particles(new CCompositeParticleSystem) {
    const brio::core::CSettingsGroup* objects = GetSettingsRoot().GetChildRef(L"SpecialObjects", true);
    if (!objects || !objects->GetChildByAttributeRef(L"special_object", L"id", record.Template, true))
        GetLuaLogChannel().LogString(brio::core::Error, L"Special object \"" + record.Id +
                                                            L"\": no special-object template \"" +
                                                            record.Template + L"\"");
    if (const brio::core::CSettingsGroup* effects = GetSettingsRoot().GetChildRef(L"Effects", false)) {
        if (const brio::core::CSettingsGroup* effect =
                effects->GetChildByAttributeRef(L"effect", L"id", record.ParticleId, true)) {
            m_Particles->Load(*effect);
            m_Particles->AttachTimers(nullptr);
        }
    }
    InitFromRecord(paths);
}

CSpecialObjectControl::CSpecialObjectControl(const CSpecialObjectControl& other)
    : CGenericControl(other),
      m_Image(other.m_Image),
      m_Particles(new CCompositeParticleSystem(*other.m_Particles)) {}

CSpecialObjectControl& CSpecialObjectControl::operator=(const CSpecialObjectControl& other) {
    if (this == &other) return *this;
    CGenericControl::operator=(other);
    m_Image = other.m_Image;
    m_Particles.reset(new CCompositeParticleSystem(*other.m_Particles));
    return *this;
}

CSpecialObjectControl::~CSpecialObjectControl() = default;

void CSpecialObjectControl::Draw(brio::graphics::CRenderer& renderer, const LightControls& lights,
                                 const CDirectionalLight& directional) {
    DrawPictureControl(*this, m_Image.GetImage(), renderer, lights, directional,
                       [&] { m_Particles->Draw(renderer); });
}

void CSpecialObjectControl::WriteRecord(CSpecialObject& record) const {
    record = m_Data;
    WriteAnimation(record);
}

void CSpecialObjectControl::AppendSpecialObjectRecord(const TreeNode& node, std::vector<CSpecialObject>& list,
                                                      int& counter) {
    const auto* object =
        dynamic_cast<const CSpecialObjectControl*>(reinterpret_cast<const CControl*>(node.GetUserData()));
    if (object) object->AppendRecord(list, counter);
}

}  // namespace tarn::le
