// The bonus icons panel: the icons' value texts and templates, the fade-out and the collapse of a
// removed icon's slot, the freeze while the game is paused, and the column drawn at the HUD's alpha.
#include "game/render/icons_panel.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/settings_group.h"
#include "engine/core/timer.h"
#include "engine/graphics/image.h"
#include "engine/graphics/renderer.h"
#include "game/player/game_options.h"
#include "game/common/timer_names.h"
#include "tests/game/world/game_fixture.h"
#include "tests/game/world/gl_content_fixture.h"

namespace tarn::test {
namespace {

class IconsPanelTest : public GameFixture {
protected:
    IconsPanelTest() : GameFixture(L"game") {
        m_Time.AttachTimer(BonusMainTimerId);
        brio::graphics::CImage::SetTimeManager(&m_Time);
        LoadSettings(R"(<?xml version="1.0"?><Constants><icons><delays hide_delay="100" show_delay="50"/>
            <speeds move_down_speed="300"/></icons></Constants>)");
        LoadSettings(R"(<?xml version="1.0"?><Bonuses><bonus id="big" image="sun" icon_template="plate"/>
            <bonus id="bare" image="sun" icon_template="nowhere"/></Bonuses>)");
        LoadSettings(R"(<?xml version="1.0"?><GUITemplates><bonus_icon_template id="plate" back_image="disc"
            text_offset_x="7" text_offset_y="" bonus_image_offset_x="3" text_color="#255 10 20 30"/></GUITemplates>)");
    }
    ~IconsPanelTest() override {
        m_Panel.reset();
        brio::graphics::CImage::SetTimeManager(nullptr);
    }
    static IconPtr Icon(const wchar_t* bonusId, const wchar_t* kind = nullptr) {
        brio::core::CSettingsGroup group(L"effect");
        group.AddAttribute(L"bonus_id", bonusId);
        if (kind) group.AddAttribute(L"icon_pararm_type", kind);
        IconPtr icon(new CIconObject);
        EXPECT_TRUE(icon->Load(group));
        return icon;
    }
    CIconsPanel& Panel() {
        if (!m_Panel) m_Panel = std::make_unique<CIconsPanel>();
        return *m_Panel;
    }
    void Step(double ms) {
        Advance(ms);
        Panel().Update();
    }

    std::unique_ptr<CIconsPanel> m_Panel;
};

TEST_F(IconsPanelTest, TheValueTextNeverCountsDownToZero) {
    struct Case {
        std::int32_t kind;
        float value;
        const wchar_t* text;
    } const cases[] = {
        {CIconObject::KindTime, 2.5f, L":3"}, {CIconObject::KindTime, 0, L":1"}, {CIconObject::KindTime, 0.4f, L":1"},
        {CIconObject::KindCount, 3.9f, L"x3"}, {CIconObject::KindNone, 5, L""},
    };
    for (const Case& c : cases) {
        CIconObject icon;
        icon.SetKind(c.kind);
        icon.SetValue(c.value);
        EXPECT_EQ(icon.GetText(), c.text) << c.kind << " " << c.value;
    }
    EXPECT_EQ(Icon(L"big", L"time")->GetKind(), CIconObject::KindTime);
    EXPECT_EQ(Icon(L"big", L"count")->GetKind(), CIconObject::KindCount);
    EXPECT_EQ(Icon(L"big")->GetKind(), CIconObject::KindNone);
}

TEST_F(IconsPanelTest, AnUnknownBonusGivesTheDefaultCell) {
    for (const wchar_t* id : {L"no_such_bonus", L"bare"}) {
        const IconPtr icon = Icon(id);
        EXPECT_FLOAT_EQ(icon->GetWidth(), 70) << id;
        EXPECT_FLOAT_EQ(icon->GetHeight(), 30);
        EXPECT_FLOAT_EQ(icon->GetSlotHeight(), 30);
        EXPECT_EQ(icon->GetBackImage().GetTexture(), nullptr);
        EXPECT_EQ(icon->GetFont(), nullptr);
    }
}

TEST_F(IconsPanelTest, ARemovedIconFadesThenItsSlotCollapses) {
    const IconPtr first = Icon(L"x"), second = Icon(L"x"), third = Icon(L"x");
    for (const IconPtr& icon : {first, second, third}) Panel().AddIcon(icon);
    Panel().AddIcon(first);  // already shown
    Panel().RemoveIcon(second);
    Step(100);
    EXPECT_FLOAT_EQ(second->GetSlotHeight(), 30) << "still fading";
    Step(10);
    EXPECT_FLOAT_EQ(second->GetSlotHeight(), 27) << "300 a second for 10 ms";
    EXPECT_FLOAT_EQ(first->GetSlotHeight(), 30);
    EXPECT_FLOAT_EQ(third->GetSlotHeight(), 30);
    Step(80);
    EXPECT_FLOAT_EQ(second->GetSlotHeight(), 3);
    Step(20);
    EXPECT_EQ(Panel().GetIcons(), (std::vector<IconPtr>{first, third}));

    // The newest one goes as soon as it has faded, without collapsing.
    Panel().RemoveIcon(third);
    Step(101);
    EXPECT_EQ(Panel().GetIcons(), std::vector<IconPtr>{first});
    EXPECT_FLOAT_EQ(third->GetSlotHeight(), 30);
}

/// An icon shown for a time of its own counts its seconds down, gets a second catch's time added
/// (one icon per bonus), leaves when the time is up, and a later catch shows a fresh one.
TEST_F(IconsPanelTest, ATimedIconCountsDownTakesMoreTimeAndLeavesWhenItIsUp) {
    const IconPtr first = Icon(L"big", L"time"), second = Icon(L"big", L"time"), other = Icon(L"bare", L"time");
    Panel().AddTimedIcon(first, 3000);
    Panel().AddTimedIcon(other, 1000);
    Step(1000);
    EXPECT_FLOAT_EQ(first->GetValue(), 2);
    Panel().AddTimedIcon(second, 3000);  // the same bonus again
    ASSERT_EQ(Panel().GetShownIcons().size(), 1u) << "the other bonus's time is up";
    EXPECT_EQ(Panel().GetShownIcons().front(), first);
    EXPECT_FLOAT_EQ(first->GetValue(), 5);
    Step(4900);
    EXPECT_FALSE(first->IsLeaving());
    Step(200);
    EXPECT_TRUE(first->IsLeaving());
    Panel().AddTimedIcon(second, 2000);
    EXPECT_FALSE(second->IsLeaving());
    EXPECT_FLOAT_EQ(second->GetValue(), 2);
}

TEST_F(IconsPanelTest, NothingMovesWhileTheGameIsPaused) {
    const IconPtr first = Icon(L"x"), second = Icon(L"x");
    Panel().AddIcon(first);
    Panel().AddIcon(second);
    Panel().RemoveIcon(first);
    m_Parent->Pause(true);
    Step(1000);
    EXPECT_EQ(Panel().GetIcons().size(), 2u);
    EXPECT_FLOAT_EQ(first->GetSlotHeight(), 30);
    m_Parent->Pause(false);
    Step(100);
    Step(10);
    EXPECT_FLOAT_EQ(first->GetSlotHeight(), 27);
}

class IconsPanelPixelTest : public IconsPanelTest {
protected:
    IconsPanelPixelTest() { m_SavedAlpha = CGameOptions::Instance().GetTransparencyHUD(); }
    ~IconsPanelPixelTest() override { CGameOptions::Instance().SetTransparencyHUD(m_SavedAlpha); }
    /// The panel drawn with its bottom-left corner at (10, 120); the red channel at (x, y).
    int RedAfterDraw(int x, int y) {
        m_Content.Frame([&](brio::graphics::CRenderer& r) { Panel().Draw(r, 10, 120, CGameOptions::Instance().GetTransparencyHUD()); });
        return static_cast<int>(m_Content.At(x, y) >> 16);
    }

    GlContent m_Content;
    float m_SavedAlpha = 0;
};

TEST_F(IconsPanelPixelTest, TheColumnShowsAtTheHudAlphaAndIconsSlideInAndFade) {
    ASSERT_TRUE(m_Content.Open());
    CGameOptions::Instance().SetTransparencyHUD(128);
    const IconPtr icon = Icon(L"big");
    ASSERT_NE(icon->GetBackImage().GetTexture(), nullptr);
    EXPECT_FLOAT_EQ(icon->GetWidth(), 50) << "the back plate's size";
    EXPECT_FLOAT_EQ(icon->GetSlotHeight(), 50);
    EXPECT_EQ(icon->GetTextColor(), brio::graphics::Color(10, 20, 30, 255));

    Panel().AddIcon(icon);
    Advance(25);  // halfway through the slide: shifted left by 25, clipped to its cell
    EXPECT_NEAR(RedAfterDraw(20, 100), 127, 2);
    EXPECT_EQ(RedAfterDraw(50, 100), 0);
    EXPECT_EQ(RedAfterDraw(5, 100), 0) << "nothing left of the cell";
    Advance(25);
    EXPECT_NEAR(RedAfterDraw(50, 100), 127, 2);
    EXPECT_NEAR(RedAfterDraw(30, 75), 127, 2);
    EXPECT_EQ(RedAfterDraw(30, 65), 0) << "the cell is 50 high above y 120";

    Panel().RemoveIcon(icon);
    Advance(50);  // half faded from the HUD alpha
    EXPECT_NEAR(RedAfterDraw(30, 100), 64, 2);
}

}  // namespace
}  // namespace tarn::test
