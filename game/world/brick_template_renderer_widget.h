// A widget that shows a brick template through its renderer, centred in the widget (widget type
// "brick_template_renderer_widget"): the cells of the editors' template palettes and their previews.
// It is finished when it has nothing to show, or when a decoration has run out on a template without
// pictures (a destruction preview that has played).
#pragma once

#include <vector>

#include "engine/gui/widget.h"
#include "game/world/brick_template_renderer.h"

namespace tarn {

class CBrickTemplateRendererWidget : public brio::gui::CWidget {
public:
    /// No renderer yet.
    CBrickTemplateRendererWidget();
    /// Draws renderer centred in a widget of that size.
    CBrickTemplateRendererWidget(const BrickTemplateRendererPtr& renderer, float width, float height);
    ~CBrickTemplateRendererWidget() override;

    /// Null when there is none.
    const BrickTemplateRendererPtr& GetRenderer() const { return m_Renderer; }
    /// Null leaves the widget finished; a renderer clears the finished state.
    void SetRenderer(const BrickTemplateRendererPtr& renderer);
    /// The renderer makes its effect renderers again from the template's present effects.
    void UpdateEffectRenderers();
    /// The lights the template is drawn with, placed in the widget's coordinates; the widget keeps
    /// a copy of the list, not the lights, which must outlive their use or be replaced first.
    void SetEffectRenderArgs(const std::vector<const CLight*>& lights) { m_Lights = lights; }
    const std::vector<const CLight*>& GetEffectRenderArgs() const { return m_Lights; }
    bool IsFinished() const { return m_Finished; }

    void DoUpdate() override;
    void DoDraw(brio::graphics::CRenderer* renderer) override;

private:
    BrickTemplateRendererPtr m_Renderer;
    bool m_Finished = true;
    std::vector<const CLight*> m_Lights;
};

/// Registers "brick_template_renderer_widget" with the widget factory when constructed.
struct RegisterBrickTemplateRendererWidget {
    RegisterBrickTemplateRendererWidget();
};

}  // namespace tarn
