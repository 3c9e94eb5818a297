#include "game/world/brick_template_renderer.h"

#include "engine/graphics/renderer.h"
#include "game/effects/effect_renderer.h"
#include "game/physics/physics_body.h"

namespace tarn {

CBrickTemplateRenderer::CBrickTemplateRenderer(const BrickTemplatePtr& brickTemplate, bool currentImage)
    : m_Template(brickTemplate), m_CurrentImage(currentImage) {
    m_State = MakeDrawState();
    UpdateEffectRenderers();
}

CBrickTemplateRenderer::~CBrickTemplateRenderer() = default;

const CBrickTemplate::Image* CBrickTemplateRenderer::GetImage() const {
    if (!m_Template) return nullptr;
    if (m_CurrentImage) return m_Template->GetMaxHpImage();
    const CBrickTemplate::ImageMap& images = m_Template->GetImages();
    return images.empty() ? nullptr : &images.rbegin()->second;
}

void CBrickTemplateRenderer::UpdateEffectRenderers() {
    m_Renderers.clear();
    if (!m_Template) return;
    for (const EffectDataPtr& data : m_Template->GetEffects()) m_Renderers.push_back(data->CreateRenderer());
}

BrickDrawState CBrickTemplateRenderer::MakeDrawState() const {
    BrickDrawState state;
    if (!m_Template) return state;
    const brio::misc::Vector<float>& size = m_Template->GetShapeSize();
    state.size = size;
    state.scale = physics::ImageScaleOfShape(m_Template->GetBodyShape(), size.x, size.y);
    state.lightCoefficient = m_Template->GetLightCoefficient();
    return state;
}

bool CBrickTemplateRenderer::Update() {
    m_State = MakeDrawState();
    bool ranOut = false;
    for (const EffectRendererPtr& renderer : m_Renderers)
        if (renderer->Update(m_State)) ranOut = true;
    return ranOut;
}

brio::misc::Matrix<float> CBrickTemplateRenderer::GetImagePlacement() const {
    if (!m_Template) return brio::misc::MatrixIdentity();
    // As a brick draws its picture: scaled to the shape's size, centred on its centre of mass.
    const brio::misc::Vector<float> centre =
        physics::CenterOffsetOfShape(m_Template->GetBodyShape(), m_State.size.x, m_State.size.y);
    return brio::misc::MatrixScale(m_State.scale.x, m_State.scale.y) *
           brio::misc::MatrixTranslation(-centre.x, -centre.y);
}

void CBrickTemplateRenderer::Draw(brio::graphics::CRenderer& renderer,
                                  const std::vector<const CLight*>& lights,
                                  const brio::misc::Vector<float>& origin) {
    renderer.PushState();
    const brio::graphics::CRendererStateGuard pop(&renderer);
    for (const EffectRendererPtr& effect : m_Renderers) effect->PreDraw(renderer, m_State);
    if (const CBrickTemplate::Image* image = GetImage()) {
        renderer.PushState();
        const brio::graphics::CRendererStateGuard popImage(&renderer);
        const brio::misc::Matrix<float> placement = GetImagePlacement();
        renderer.ApplyMatrix(placement);
        renderer.SetColor(m_State.color * renderer.GetColor());
        image->GetImage().Draw(&renderer);
        if (!lights.empty()) {
            const brio::misc::Matrix<float> toImage =
                brio::misc::MatrixInvert(placement * brio::misc::MatrixTranslation(origin.x, origin.y));
            brio::graphics::Color sum(0, 0, 0, 0);
            for (const CLight* light : lights)
                if (light) light->Apply(renderer, image->GetImage(), toImage, m_State.lightCoefficient, &sum);
        }
    }
    for (const EffectRendererPtr& effect : m_Renderers) effect->PostDraw(renderer, m_State);
}

boost::intrusive_ptr<CBrickTemplateRenderer> CBrickTemplate::CreateRenderer(bool currentImage) {
    return new CBrickTemplateRenderer(this, currentImage);
}

}  // namespace tarn
