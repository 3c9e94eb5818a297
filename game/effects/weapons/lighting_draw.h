// The drawer of one lightning bolt between two points: two jagged chains of pieces of the picture
// "game_bonuses_lighting" (each piece stretched by a random factor and showing its own animation
// frame) along the line, with sparks at both ends and along the path. Used by the lightning bonus and
// the chain-lightning gun, which moves its ends as the chain changes.
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <vector>

#include "engine/base/matrix.h"
#include "engine/base/vector.h"
#include "engine/graphics/image.h"
#include "engine/misc/ref_counted_obj.h"
#include "game/fx/composite_particle_system.h"

namespace brio::core {
class CTimer;
}

namespace tarn {

class CLevel;

class CLightingDraw : public brio::misc::CRefCountedObj {
public:
    struct Piece {
        float frameOffset;
        float lengthFactor;
    };
    using Bolt = std::vector<Piece>;
    static constexpr float SourceSpan = 100.0f;

    CLightingDraw(const brio::misc::Vector<float>& start, const brio::misc::Vector<float>& end);
    ~CLightingDraw() override;
    CLightingDraw(const CLightingDraw&) = delete;
    CLightingDraw& operator=(const CLightingDraw&) = delete;

    /// New ends: the bolts are built anew and the sparks follow.
    void SetEnds(const brio::misc::Vector<float>& start, const brio::misc::Vector<float>& end);
    /// Two new chains of pieces for the current length.
    void BuildBolts();
    void UpdateParticles();
    /// Stopped copies of the three spark systems fade out in the level on the layer.
    void ReleaseParticles(CLevel* level, int layer) const;
    virtual void Draw(brio::graphics::CRenderer& renderer);

    const std::vector<Bolt>& GetBolts() const { return m_Bolts; }
    const brio::misc::Vector<float>& GetStart() const { return m_Start; }
    const brio::misc::Vector<float>& GetEnd() const { return m_End; }
    /// The image's width (what one piece of factor 1 covers).
    float GetPieceWidth() const { return m_Image.GetRect().width; }
    const brio::misc::Matrix<float>& GetRotation() const { return m_Rotation; }
    CCompositeParticleSystem& GetParticles(int index) { return *m_Particles[index]; }

private:
    void PlaceParticles();

    std::vector<boost::intrusive_ptr<CCompositeParticleSystem>> m_Particles;
    std::vector<Bolt> m_Bolts;
    brio::core::CTimer* m_Timer;
    brio::graphics::CImage m_Image;
    brio::misc::Vector<float> m_Start;
    brio::misc::Vector<float> m_End;
    brio::misc::Matrix<float> m_Rotation = brio::misc::MatrixIdentity();
    float m_MinPiece = 0.7f;
    float m_MaxPiece = 1.4f;
};

using LightingDrawPtr = boost::intrusive_ptr<CLightingDraw>;

}  // namespace tarn
