// The picture of a loose joint between two bricks: drawn after the brick that carries it, at the
// joint's anchor in that brick's own frame, so it moves and turns with the brick, tinted like the
// brick. It ends when the brick at the other end dies or is gone. Only bricks take it. The other brick
// is not counted, so two bricks joined both ways still free each other.
#pragma once

#include <string>

#include "engine/base/vector.h"
#include "engine/graphics/image.h"
#include "game/effects/effect.h"

namespace tarn {

class CBrick;

class CBrickConnectionEffect : public CEffect {
public:
    /// anchor: relative to the carrying brick's position, unrotated; the picture is centred on it.
    CBrickConnectionEffect(const CBrick* other, const brio::misc::Vector<float>& anchor,
                           const std::wstring& imageId);
    ~CBrickConnectionEffect() override;

    void PostDraw(brio::graphics::CRenderer& renderer) override;
    /// Finishes once the other brick is dead or destroyed.
    void Update() override;
    bool OnAttach() override;

    /// Null once the other brick is destroyed.
    const CBrick* GetOther() const;
    const brio::misc::Vector<float>& GetAnchor() const { return m_Anchor; }
    const brio::graphics::CImage& GetImage() const { return m_Image; }

private:
    CBrick* GetBrick() const;

    const CBrick* m_Other;  // checked against CBrick::LiveBricks
    brio::graphics::CImage m_Image;
    brio::misc::Vector<float> m_Anchor;
};

}  // namespace tarn
