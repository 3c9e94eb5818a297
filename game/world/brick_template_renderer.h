// Draws one brick template with its decorations, centred on the origin: the editors' palettes and
// previews and the script's template widgets show templates through it. It keeps one effect renderer
// per effect data of the template, rebuilt on request when the template's effects change.
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <vector>

#include "engine/misc/ref_counted_obj.h"
#include "game/effects/brick_draw_state.h"
#include "game/level_data/brick_template.h"
#include "game/level_data/effect_data.h"
#include "game/level_data/light.h"

namespace brio::graphics {
class CRenderer;
}

namespace tarn {

class CBrickTemplateRenderer : public brio::misc::CRefCountedObj {
public:
    /// currentImage: draw what the template's GetMaxHpImage gives, else the image of the highest key.
    CBrickTemplateRenderer(const BrickTemplatePtr& brickTemplate, bool currentImage);
    ~CBrickTemplateRenderer() override;

    /// Null when there is none.
    const BrickTemplatePtr& GetTemplate() const { return m_Template; }
    bool DrawsCurrentImage() const { return m_CurrentImage; }
    /// The picture drawn; null when the template has none.
    const CBrickTemplate::Image* GetImage() const;

    /// One new renderer per effect data of the template, in order.
    void UpdateEffectRenderers();
    const std::vector<EffectRendererPtr>& GetEffectRenderers() const { return m_Renderers; }

    /// Steps every effect renderer on a draw state of the template; true when one has run out.
    bool Update();
    /// The picture at the template's size, centred on the origin, with the decorations before and
    /// after it, tinted by the last update's state. Each light then adds to the picture; the lights'
    /// positions are in the caller's coordinates, in which the template's centre lies at origin.
    void Draw(brio::graphics::CRenderer& renderer, const std::vector<const CLight*>& lights = {},
              const brio::misc::Vector<float>& origin = {});
    /// Where the picture is drawn: its scale to the template's size and the move that centres it on
    /// the origin.
    brio::misc::Matrix<float> GetImagePlacement() const;

    const BrickDrawState& GetDrawState() const { return m_State; }

private:
    BrickDrawState MakeDrawState() const;

    BrickTemplatePtr m_Template;
    bool m_CurrentImage;
    std::vector<EffectRendererPtr> m_Renderers;
    BrickDrawState m_State;
};

using BrickTemplateRendererPtr = boost::intrusive_ptr<CBrickTemplateRenderer>;

}  // namespace tarn
