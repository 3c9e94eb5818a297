// One lightning drawer on a real renderer: two chains of pieces of the lightning picture along the
// line between its ends, nothing beside it.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/graphics/renderer.h"
#include "game/effects/weapons/lighting_draw.h"
#include "game/common/timer_names.h"
#include "game/world/world_random.h"
#include "tests/game/world/gl_content_fixture.h"
#include "tests/game/world/level_fixture.h"

namespace tarn::test {
namespace {

class LightingPixelTest : public LevelFixture {
protected:
    LightingPixelTest() { m_Time.AttachTimer(BonusMainTimerId); }
    ~LightingPixelTest() override { SetRandomSource({}); }

    GlContent m_Content;
};

TEST_F(LightingPixelTest, TwoChainsOfPiecesRunAlongTheLine) {
    ASSERT_TRUE(m_Content.Open());
    int draw = 0;
    SetRandomSource([&draw] { return (draw++ * 7919) % 32768; });
    LightingDrawPtr bolt(new CLightingDraw({10, 10}, {118, 118}));
    ASSERT_FLOAT_EQ(bolt->GetPieceWidth(), 100);
    const float length = std::hypot(108.0f, 108.0f);
    ASSERT_EQ(bolt->GetBolts().size(), 2u);
    for (const auto& chain : bolt->GetBolts()) {
        EXPECT_GE(chain.size(), 2u) << "a line of 1.5 pictures takes more than one piece";
        float covered = 0;
        for (const auto& piece : chain) covered += piece.lengthFactor * bolt->GetPieceWidth();
        EXPECT_NEAR(covered, length, 0.01f) << "the last piece ends at the end";
    }
    m_Content.Frame([&](brio::graphics::CRenderer& r) { bolt->Draw(r); });
    for (int at : {14, 40, 64, 90, 114}) EXPECT_EQ(m_Content.At(at, at), 0xFFFFFFu) << at;
    EXPECT_EQ(m_Content.At(64, 30), 0u);
    EXPECT_EQ(m_Content.At(30, 64), 0u);
    EXPECT_EQ(m_Content.At(124, 124), 0u) << "nothing beyond the end";
}

}  // namespace
}  // namespace tarn::test
