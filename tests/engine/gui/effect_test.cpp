// GUI effects on a widget: the position and colour effects step by their own timers under a time
// manager driven by hand, land on the target and leave the widget at its next update; the effect
// factory makes registered effects only.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/timer.h"
#include "engine/graphics/image.h"
#include "engine/gui/color_change_effect.h"
#include "engine/gui/effect_factory.h"
#include "engine/gui/position_change_effect.h"
#include "engine/gui/widget.h"

namespace brio::gui {
namespace {

using graphics::Color;
using misc::Vector;

class EffectTest : public ::testing::Test {
protected:
    EffectTest() { graphics::CImage::SetTimeManager(&time); }
    ~EffectTest() override {
        widget.reset();
        graphics::CImage::SetTimeManager(nullptr);
    }
    void Advance(double ms) {
        now += ms;
        time.Update();
    }

    double now = 0;
    core::CTimeManager time{[this] { return now; }};
    boost::intrusive_ptr<CWidget> widget{new CWidget(L"w")};
};

TEST_F(EffectTest, PositionEffectOfNoDurationLandsAtTheNextUpdateAndLeavesAfterTheFollowing) {
    widget->SetOffset(5, 5);
    widget->AddEffect(new CPositionChangeEffect({40, 60}, 0, 0, nullptr));
    EXPECT_EQ(widget->GetOffset(), Vector<float>(5, 5));
    widget->UpdateTree();
    EXPECT_EQ(widget->GetOffset(), Vector<float>(40, 60));
    EXPECT_EQ(widget->GetEffects().size(), 1u);
    widget->UpdateTree();
    EXPECT_TRUE(widget->GetEffects().empty());
}

TEST_F(EffectTest, EffectsStepAfterTheirDelayOnTheirOwnTimer) {
    struct Case {
        double at;  // milliseconds since the effects were added
        Vector<float> offset;
        Color color;
    };
    // Position 0,0 -> 100,50 over 200 ms after 100 ms; colour white -> 0,0,0,0 over 1000 ms at once.
    const Case cases[] = {
        {50, {0, 0}, {242, 242, 242, 242}},    {100, {0, 0}, {229, 229, 229, 229}},
        {200, {50, 25}, {204, 204, 204, 204}}, {500, {100, 50}, {127, 127, 127, 127}},
        {1000, {100, 50}, {0, 0, 0, 0}},
    };
    core::CTimer* parent = time.AttachTimer(L"effects");
    Advance(300);  // the effects' timers start at their parent's time
    widget->AddEffect(new CPositionChangeEffect({100, 50}, 200, 100, parent));
    widget->AddEffect(new CColorChangeEffect({0, 0, 0, 0}, 1000, 0, nullptr));
    double at = 0;
    for (const Case& c : cases) {
        Advance(c.at - at);
        at = c.at;
        widget->UpdateTree();
        EXPECT_EQ(widget->GetOffset(), c.offset) << c.at;
        EXPECT_EQ(widget->GetColor(), c.color) << c.at;
    }
    widget->UpdateTree();
    EXPECT_TRUE(widget->GetEffects().empty());
    parent->Pause(true);  // a paused parent holds the effect
    widget->AddEffect(new CPositionChangeEffect({0, 0}, 10, 0, parent));
    Advance(50);
    widget->UpdateTree();
    EXPECT_EQ(widget->GetOffset(), Vector<float>(100, 50));
}

TEST_F(EffectTest, EffectsWhoseParentTimerIsDestroyedEndWhereTheyStand) {
    // Each way the effects can go after their parent timer (a script wrapper's clone, say) took
    // their timers with it: the next update, removing them all, and the widget's end.
    for (const int way : {0, 1, 2}) {
        widget = new CWidget(L"w");
        core::CTimer* parent = time.AttachTimer(std::wstring());
        widget->AddEffect(new CPositionChangeEffect({100, 50}, 200, 0, parent));
        widget->AddEffect(new CColorChangeEffect({0, 0, 0, 0}, 200, 0, parent));
        Advance(100);
        widget->UpdateTree();
        EXPECT_EQ(widget->GetOffset(), Vector<float>(50, 25)) << way;
        parent->Destroy();
        Advance(50);
        if (way == 0) {
            widget->UpdateTree();
            EXPECT_EQ(widget->GetOffset(), Vector<float>(50, 25));
            EXPECT_EQ(widget->GetColor(), Color(127, 127, 127, 127));
            widget->UpdateTree();
            EXPECT_TRUE(widget->GetEffects().empty());
        } else if (way == 1) {
            widget->RemoveAllEffects();
        }
        widget.reset();
    }
}

TEST_F(EffectTest, FactoryMakesRegisteredEffectsOnly) {
    struct Fade : CEffect {};
    EXPECT_TRUE(GetEffectFactory().Register(L"test_fade", [] { return static_cast<CEffect*>(new Fade); }));
    EXPECT_FALSE(GetEffectFactory().Register(L"test_fade", [] { return static_cast<CEffect*>(nullptr); }));
    EXPECT_NE(dynamic_cast<Fade*>(CreateEffect(L"test_fade").get()), nullptr);
    EXPECT_EQ(CreateEffect(L"no_such_effect"), nullptr);
}

}  // namespace
}  // namespace brio::gui
