// The drawable base of everything the level draws through its render list, ascending by render
// layer. Both passes (shadows first, then pictures) call the two public draws; the Do... operations
// are the object's own drawing, which the effect owner wraps with its effects.
#pragma once

#include <cstdint>

namespace brio::graphics {
class CRenderer;
}

namespace tarn {

class CRenderable {
public:
    virtual void DrawShadow(brio::graphics::CRenderer& /*renderer*/) {}
    virtual void Draw(brio::graphics::CRenderer& /*renderer*/) {}
    virtual void DoDraw(brio::graphics::CRenderer& /*renderer*/) {}
    virtual void DoDrawShadow(brio::graphics::CRenderer& /*renderer*/) {}

    std::int32_t GetRenderLayer() const { return m_RenderLayer; }
    void SetRenderLayer(std::int32_t layer) { m_RenderLayer = layer; }

protected:
    /// Not deleted through this base: the render list holds plain pointers only.
    ~CRenderable() = default;

    std::int32_t m_RenderLayer = 0;
};

}  // namespace tarn
