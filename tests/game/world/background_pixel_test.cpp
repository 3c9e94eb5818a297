#include <gtest/gtest.h>

#include "engine/graphics/renderer.h"
#include "game/world/background_widget.h"
#include "tests/game/world/background_fixture.h"
#include "tests/game/world/gl_content_fixture.h"

namespace tarn {
namespace {

constexpr std::uint32_t White = 0xFFFFFF;

class BackgroundPixelTest : public test::BackgroundFixture {
protected:
    test::GlContent m_Content;
};

TEST_F(BackgroundPixelTest, ImageMovesAlongItsPathThroughTheWidget) {
    ASSERT_TRUE(m_Content.Open());
    const boost::intrusive_ptr<CBackgroundWidget> widget(new CBackgroundWidget);
    widget->SetParentTimer(m_Parent);
    widget->SetOffset(10, 20);
    widget->SetSize(test::GlContent::Size, test::GlContent::Size);
    widget->SetBackgroundId(L"hills");
    ASSERT_NE(widget->GetBackground(), nullptr);
    widget->Play();
    auto render = [&](brio::graphics::CRenderer& renderer) { widget->Render(&renderer); };

    // At 0 s the 10 x 10 sun is centred on the path's start, (0, 0) of the widget.
    widget->UpdateTree();
    m_Content.Frame(render);
    EXPECT_EQ(m_Content.At(10, 20), White);
    EXPECT_EQ(m_Content.At(6, 16), White);
    EXPECT_EQ(m_Content.At(60, 20), 0u);
    EXPECT_EQ(m_Content.At(50, 70), White);  // the smoke's particles
    EXPECT_EQ(m_Content.At(50, 75), 0u);

    // At 1 s it is halfway along the path to (100, 0).
    Advance(1000);
    widget->UpdateTree();
    m_Content.Frame(render);
    EXPECT_EQ(m_Content.At(10, 20), 0u);
    EXPECT_EQ(m_Content.At(60, 20), White);
    EXPECT_EQ(m_Content.At(64, 24), White);
    EXPECT_EQ(m_Content.At(66, 20), 0u);

    // The simple drawing has the sun without the smoke.
    m_Content.Frame([&](brio::graphics::CRenderer& renderer) {
        renderer.ApplyMatrix(brio::misc::MatrixTranslation(10, 20));
        widget->GetBackground()->DrawSimple(renderer);
    });
    EXPECT_EQ(m_Content.At(60, 20), White);
    EXPECT_EQ(m_Content.At(50, 70), 0u);
}

}  // namespace
}  // namespace tarn
