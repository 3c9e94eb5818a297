// A brick's decoration: the renderer of one effect data, handed the brick's drawing state every frame
// (what it changes is written back to the brick) and drawing around the brick. Only bricks take it.
#pragma once

#include <string>

#include "game/effects/brick_draw_state.h"
#include "game/effects/effect.h"
#include "game/level_data/effect_data.h"
#include "game/effects/effect_renderer.h"

namespace tarn {

class CBrick;

class CBrickDataEffect : public CEffect {
public:
    /// The renderer is the data's (none for null data).
    CBrickDataEffect(const EffectDataPtr& data, const std::wstring& name);

    void PreDraw(brio::graphics::CRenderer& renderer) override;
    void PostDraw(brio::graphics::CRenderer& renderer) override;
    void PreDrawShadow(brio::graphics::CRenderer& renderer) override;
    void PostDrawShadow(brio::graphics::CRenderer& renderer) override;
    /// The renderer's changes of rotation, colour, position and size go back to the brick.
    void Update() override;
    /// True only on a brick.
    bool OnAttach() override;

    /// The owning brick's state now.
    BrickDrawState GetDrawState() const;
    const EffectRendererPtr& GetRenderer() const { return m_Renderer; }

protected:
    CBrick* GetBrick() const;

    EffectRendererPtr m_Renderer;
};

}  // namespace tarn
