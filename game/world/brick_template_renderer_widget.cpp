#include "game/world/brick_template_renderer_widget.h"

#include "engine/graphics/renderer.h"
#include "game/common/widget_registration.h"

namespace tarn {

RegisterBrickTemplateRendererWidget::RegisterBrickTemplateRendererWidget() {
    RegisterWidgetType<CBrickTemplateRendererWidget>(L"brick_template_renderer_widget");
}

CBrickTemplateRendererWidget::CBrickTemplateRendererWidget() = default;

CBrickTemplateRendererWidget::CBrickTemplateRendererWidget(const BrickTemplateRendererPtr& renderer,
                                                           float width, float height) {
    SetSize(width, height);
    SetRenderer(renderer);
}

CBrickTemplateRendererWidget::~CBrickTemplateRendererWidget() = default;

void CBrickTemplateRendererWidget::SetRenderer(const BrickTemplateRendererPtr& renderer) {
    m_Renderer = renderer;
    m_Finished = !m_Renderer;
}

void CBrickTemplateRendererWidget::UpdateEffectRenderers() {
    if (m_Renderer) m_Renderer->UpdateEffectRenderers();
}

void CBrickTemplateRendererWidget::DoUpdate() {
    if (!m_Renderer) {
        m_Finished = true;
        return;
    }
    const bool ranOut = m_Renderer->Update();
    const BrickTemplatePtr& shown = m_Renderer->GetTemplate();
    m_Finished = ranOut && (!shown || shown->GetImages().empty());
}

void CBrickTemplateRendererWidget::DoDraw(brio::graphics::CRenderer* renderer) {
    if (m_Renderer && renderer) {
        renderer->PushState();
        const brio::graphics::CRendererStateGuard pop(renderer);
        const brio::misc::Vector<float> centre(GetSize().x / 2, GetSize().y / 2);
        renderer->ApplyMatrix(brio::misc::MatrixTranslation(centre.x, centre.y));
        m_Renderer->Draw(*renderer, m_Lights, centre);
    }
    CWidget::DoDraw(renderer);
}

}  // namespace tarn
