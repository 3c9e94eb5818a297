// A brick drawn on a real renderer: its hit-point picture placed and sized by its body, tinted by its
// colour, turned with the body; the connector picture of a joint turned and tinted with its brick.
#include <gtest/gtest.h>

#include "engine/graphics/renderer.h"
#include "game/effects/brick_connection_effect.h"
#include "game/level_data/level_object.h"
#include "tests/game/world/brick_fixture.h"
#include "tests/game/world/gl_content_fixture.h"

namespace tarn {
namespace {

class BrickPixelTest : public test::BrickFixture {
protected:
    test::GlContent m_Content;
};

TEST_F(BrickPixelTest, TheBrickDrawsItsPictureOnItsBody) {
    ASSERT_TRUE(m_Content.Open());
    MakeLevel();
    const BrickTemplatePtr round(new CBrickTemplate(
        test::Parse(R"(<brick_template id="round" shape="2" size="50 50" max_hp="1"><image hp="1" image_id="disc"/>
            </brick_template>)")->GetFirstChild()));
    le::Brick record = Record(round, 1);
    record.Pos = {64, 64};
    record.Size = {50, 50};
    const auto brick = Make(record);
    ASSERT_EQ(Shown(*brick), L"disc");
    const auto draw = [&](brio::graphics::CRenderer& renderer) { brick->Draw(renderer); };

    // The 50 x 50 picture centred on the body.
    m_Content.Frame(draw);
    const struct {
        int x, y;
        std::uint32_t pixel;
    } plain[] = {{64, 64, 0xFFFFFF}, {40, 40, 0xFFFFFF}, {88, 88, 0xFFFFFF}, {37, 64, 0}, {64, 91, 0}};
    for (const auto& p : plain) EXPECT_EQ(m_Content.At(p.x, p.y), p.pixel) << p.x << " " << p.y;

    // Tinted by its colour; half the size on a body of 25.
    brick->SetColor({255, 0, 0, 255});
    brick->GetBody().SetSize(25, 25);
    m_Content.Frame(draw);
    EXPECT_EQ(m_Content.At(64, 64), 0xFF0000u);
    EXPECT_EQ(m_Content.At(54, 54), 0xFF0000u);
    EXPECT_EQ(m_Content.At(48, 64), 0u);

    // Turned an eighth: the corners leave the diagonals, the tips reach along the axes.
    brick->SetColor({255, 255, 255, 255});
    brick->GetBody().SetSize(50, 50);
    brick->SetRotationAngle(3.14159265f / 4);
    m_Content.Frame(draw);
    EXPECT_EQ(m_Content.At(42, 42), 0u);
    EXPECT_EQ(m_Content.At(64, 32), 0xFFFFFFu);
    EXPECT_EQ(m_Content.At(95, 64), 0xFFFFFFu);
}

TEST_F(BrickPixelTest, TheConnectorTurnsAndIsTintedWithItsBrick) {
    ASSERT_TRUE(m_Content.Open());
    MakeLevel();
    boost::intrusive_ptr<CBrick> a(new CBrick(m_Level.get())), b(new CBrick(m_Level.get()));
    a->SetPos(100, 100);
    b->SetPos(100, 125);
    a->SetRotationAngle(3.1415f / 2);
    a->AddEffect(new CBrickConnectionEffect(b.get(), {10, 0}, L"white"));  // 4 x 4
    m_Content.Frame([&](brio::graphics::CRenderer& renderer) { a->Draw(renderer); });
    EXPECT_EQ(m_Content.At(100, 110), 0xFFFFFFu);
    EXPECT_EQ(m_Content.At(101, 111), 0xFFFFFFu);
    EXPECT_EQ(m_Content.At(110, 100), 0u);
    EXPECT_EQ(m_Content.At(100, 106), 0u);

    a->SetColor({255, 128, 0, 255});
    m_Content.Frame([&](brio::graphics::CRenderer& renderer) {
        renderer.SetColor({255, 255, 255, 128});
        a->Draw(renderer);
    });
    const std::uint32_t pixel = m_Content.At(100, 110);
    EXPECT_NEAR(static_cast<int>(pixel >> 16), 128, 1);
    EXPECT_NEAR(static_cast<int>((pixel >> 8) & 0xFF), 64, 1);
    EXPECT_EQ(pixel & 0xFF, 0u);
}

}  // namespace
}  // namespace tarn
