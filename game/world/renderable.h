// The drawable base of the level's objects: a render layer, by which the level orders its drawing
// (ascending), and the four drawing hooks, all empty here. Objects are destroyed through their own
// bases (the counted base of level objects and particle systems), never through this one.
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
    CRenderable() = default;
    CRenderable(const CRenderable&) = default;
    CRenderable& operator=(const CRenderable&) = default;
    ~CRenderable() = default;

private:
    std::int32_t m_RenderLayer = 0;
};

}  // namespace tarn
