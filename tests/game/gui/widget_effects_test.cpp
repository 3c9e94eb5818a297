// The game's widget effects on the application clock: colour, position and removal after a delay and
// over a duration, and the window scaling read from a gui_effect element.
#include "game/render/widget_effects.h"

#include "engine/gui/widget.h"
#include "game/gui/window_effects.h"
#include "tests/game/gui/game_gui_fixture.h"

namespace tarn {
namespace {

using brio::graphics::Color;
using brio::misc::Vector;

class WidgetEffectsTest : public test::GameGuiFixture {
protected:
    boost::intrusive_ptr<brio::gui::CWidget> parent{new brio::gui::CWidget(L"parent")};
    boost::intrusive_ptr<brio::gui::CWidget> widget{new brio::gui::CWidget(L"w")};
};

TEST_F(WidgetEffectsTest, TimedEffectsFollowTheClock) {
    struct Step {
        double at;   // ms since the effects were added
        Color a, b;  // colours of the two colour effects' widgets
        Vector<float> offset;
    };
    // a: duration 0 after 50 ms; b: alpha 0 -> 255 over 200 ms; offset 0,0 -> 10,30 over 300 ms.
    boost::intrusive_ptr<brio::gui::CWidget> a(new brio::gui::CWidget(L"a")), b(new brio::gui::CWidget(L"b"));
    a->SetColor({1, 2, 3, 4});
    b->SetColor({255, 255, 255, 0});
    Advance(1000);  // the effects start from the clock's time when added
    a->AddEffect(new CColorChangeEffect({9, 8, 7, 6}, 0, 50));
    b->AddEffect(new CColorChangeEffect({255, 255, 255, 255}, 200, 0));
    widget->AddEffect(new CPositionChangeEffect({10, 30}, 300, 0));
    const Step steps[] = {
        {40, {1, 2, 3, 4}, {255, 255, 255, 51}, {1.333333f, 4}},
        {100, {9, 8, 7, 6}, {255, 255, 255, 127}, {3.333333f, 10}},
        {290, {9, 8, 7, 6}, {255, 255, 255, 255}, {9.666667f, 29}},
        {301, {9, 8, 7, 6}, {255, 255, 255, 255}, {10, 30}},
    };
    double at = 0;
    for (const Step& s : steps) {
        Advance(s.at - at);
        at = s.at;
        for (auto* w : {a.get(), b.get(), widget.get()}) w->UpdateTree();
        EXPECT_EQ(a->GetColor(), s.a) << s.at;
        EXPECT_EQ(b->GetColor(), s.b) << s.at;
        EXPECT_NEAR(widget->GetOffset().x, s.offset.x, 1e-3) << s.at;
        EXPECT_NEAR(widget->GetOffset().y, s.offset.y, 1e-3) << s.at;
    }
    EXPECT_EQ(widget->GetOffset(), Vector<float>(10, 30));  // exactly the target at the end
    for (auto* w : {a.get(), b.get(), widget.get()}) {
        w->UpdateTree();
        EXPECT_TRUE(w->GetEffects().empty());
    }
}

TEST_F(WidgetEffectsTest, RemoveEffectOfNoDelayRemovesItsWidgetAtTheFirstUpdate) {
    parent->AddWidget(widget);
    widget->AddEffect(new CRemoveWidgetEffect(0));
    EXPECT_FALSE(widget->GetFlags() & brio::gui::FlagDead);
    parent->UpdateTree();
    EXPECT_TRUE(widget->GetFlags() & brio::gui::FlagDead);
    parent->UpdateTree();
    EXPECT_TRUE(parent->GetChildren().empty());
    boost::intrusive_ptr<brio::gui::CWidget> later(new brio::gui::CWidget(L"later"));
    parent->AddWidget(later);
    later->AddEffect(new CRemoveWidgetEffect(100));
    Advance(99);
    parent->UpdateTree();
    EXPECT_FALSE(later->GetFlags() & brio::gui::FlagDead);
    Advance(1);
    parent->UpdateTree();
    EXPECT_TRUE(later->GetFlags() & brio::gui::FlagDead);
}

TEST_F(WidgetEffectsTest, ScaleOfOneNumberGrowsFromAFlatLineAboutTheCentre) {
    LoadAppSettings(
        R"(<Effects><group><gui_effect id="flat" begin_scale="0.5" time="100"/></group></Effects>)");
    widget->SetOffset(10, 20);
    widget->SetSize(40, 60);
    widget->AddEffect(new CWindowShowHideBaseEffect(L"flat"));
    EXPECT_TRUE(widget->GetFlags() & brio::gui::FlagDisabled);
    widget->UpdateTree();  // k = 0: x 0.5, y 0
    EXPECT_EQ(widget->GetOffset(), Vector<float>(20, 50));
    EXPECT_EQ(widget->GetRotation()(0, 0), 0.5f);
    EXPECT_EQ(widget->GetRotation()(1, 1), 0.0f);
    Advance(100);
    widget->UpdateTree();  // end scale 1 1 (absent)
    EXPECT_EQ(widget->GetOffset(), Vector<float>(10, 20));
    EXPECT_EQ(widget->GetRotation()(1, 1), 1.0f);
    EXPECT_FALSE(widget->GetFlags() & brio::gui::FlagDisabled);
}

}  // namespace
}  // namespace tarn
