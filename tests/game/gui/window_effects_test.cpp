// A window of a GUI description opened and closed with "show_window_effect" and
// "hide_window_effect": scaled about its centre while disabled, a constant shadow while open, drawn by
// a CDrawWindowWidget while it hides and released when that is removed; the shadow on the screen.
#include "game/gui/window_effects.h"

#include <cstdlib>

#include "engine/gui/gui_description.h"
#include "game/render/widget_effects.h"
#include "tests/game/gui/game_gui_fixture.h"

namespace tarn {
namespace {

using brio::misc::Vector;
using namespace brio::gui::test_content;

constexpr const char* GuiFile = R"(<GUI><window id="dialog" image="blue" width="32" height="32" x="40" y="40"
    show_effect="show_window_effect" hide_effect="hide_window_effect"/></GUI>)";
constexpr const char* Effects = R"(<Effects>
    <gui_effect id="show_window_effect" begin_scale="0 0" end_scale="1 1" time="200" shift_time="100"
                begin_color="#0 255 255 255"/>
    <gui_effect id="hide_window_effect" begin_scale="1 1" end_scale="0 0" time="200" end_color="#0 255 255 255"/>
    <gui_effect id="shadow_window_effect" shadow_color="#128 0 0 0" no_shadow_color="#0 0 0 0"/></Effects>)";

class WindowEffectsTest : public test::GameGuiFixture {
protected:
    void SetUp() override {
        GameGuiFixture::SetUp();
        LoadAppSettings(GuiFile);
        main = new brio::gui::CWindow(brio::graphics::CImage(L"white"), L"main");
        main->SetSize(128, 96);
    }
    void TearDown() override {
        main.reset();
        GameGuiFixture::TearDown();
    }
    boost::intrusive_ptr<brio::gui::CWindow> Dialog() {
        boost::intrusive_ptr<brio::gui::CWindow> w(new brio::gui::CWindow());
        w->Load(brio::gui::description::FindWindow(app.GetSettings(), L"dialog"),
                brio::gui::description::GetTemplates(app.GetSettings()));
        return w;
    }
    /// The dialog opened in the main window.
    boost::intrusive_ptr<brio::gui::CWindow> Open() {
        boost::intrusive_ptr<brio::gui::CWindow> dialog = Dialog();
        main->AddChildWindow(dialog);
        return dialog;
    }
    template <class T>
    int CountEffects(const brio::gui::CBaseWidget& w) {
        int n = 0;
        for (const auto& e : w.GetEffects()) n += dynamic_cast<T*>(e.get()) && !e->IsDead();
        return n;
    }
    CDrawWindowWidget* DrawWidget() {
        for (const auto& child : main->GetChildren())
            if (auto* d = dynamic_cast<CDrawWindowWidget*>(child.get())) return d;
        return nullptr;
    }
    /// The grey level of a white pixel behind the window (255 without shadow).
    int Behind() { return static_cast<int>(PixelAfterDraw(*main, 10, 10) & 0xFF); }

    boost::intrusive_ptr<brio::gui::CWindow> main;
};

TEST_F(WindowEffectsTest, WindowOpensScaledAndThenCarriesAConstantShadow) {
    LoadAppSettings(Effects);
    const auto dialog = Open();
    ASSERT_EQ(dialog->GetSize(), Vector<float>(32, 32));
    EXPECT_TRUE(dialog->GetFlags() & brio::gui::FlagDisabled);
    EXPECT_EQ(dialog->GetColor(), brio::graphics::Color(255, 255, 255, 0));
    EXPECT_EQ(CountEffects<CWindowChangeShadowEffect>(*dialog), 1);
    EXPECT_EQ(CountEffects<CColorChangeEffect>(*dialog), 1);
    EXPECT_EQ(Behind(), 255);  // the shadow waits for shift_time
    Advance(200);              // half way
    main->UpdateTree();
    EXPECT_EQ(dialog->GetOffset(), Vector<float>(48, 48));  // the centre stays at 56, 56
    EXPECT_EQ(dialog->GetRotation()(0, 0), 0.5f);
    // Shadow alpha 64, modulated by the window fading in (alpha 127).
    EXPECT_NEAR(Behind(), 255 - 64 * 127 / 255, 2);
    Advance(200);
    main->UpdateTree();
    main->UpdateTree();
    EXPECT_FALSE(dialog->GetFlags() & brio::gui::FlagDisabled);
    EXPECT_EQ(dialog->GetOffset(), Vector<float>(40, 40));
    ASSERT_EQ(dialog->GetEffects().size(), 1u);  // only the constant shadow is left
    EXPECT_EQ(CountEffects<CWindowShadowEffect>(*dialog), 1);
    EXPECT_NEAR(Behind(), 127, 2);
    EXPECT_EQ(PixelAfterDraw(*main, 50, 50), Blue);
}

TEST_F(WindowEffectsTest, ClosedWindowIsDrawnByItsDrawWidgetUntilTheHideHasEnded) {
    LoadAppSettings(Effects);
    const auto dialog = Open();
    Advance(400);
    main->UpdateTree();
    main->UpdateTree();
    EXPECT_NEAR(Behind(), 127, 2);  // open: darkened by shadow_color
    main->RemoveChildWindow();
    EXPECT_EQ(main->GetChildWindow(), nullptr);
    CDrawWindowWidget* draw = DrawWidget();
    ASSERT_NE(draw, nullptr);
    EXPECT_EQ(draw->GetWindow(), dialog.get());
    EXPECT_EQ(draw->GetOffset(), Vector<float>(40, 40));
    EXPECT_EQ(dialog->GetOffset(), Vector<float>(0, 0));
    EXPECT_EQ(CountEffects<CWindowShadowEffect>(*dialog), 0);
    EXPECT_EQ(PixelAfterDraw(*main, 50, 50), Blue);  // still drawn, now by the draw widget
    Advance(100);
    main->UpdateTree();
    EXPECT_EQ(draw->GetOffset(), Vector<float>(48, 48));
    EXPECT_NEAR(Behind(), 255 - 64 * 127 / 255, 2);  // both fading out half way
    Advance(100);                                    // shift_time + time have passed
    main->UpdateTree();
    main->UpdateTree();
    EXPECT_EQ(DrawWidget(), nullptr);
    EXPECT_EQ(dialog->GetRefCount(), 1);  // released: only the test holds it
    EXPECT_EQ(Behind(), 255);
}

TEST_F(WindowEffectsTest, AHidingWindowCannotTakeTheParentThatStillDrawsIt) {
    LoadAppSettings(Effects);
    const auto dialog = Open();
    Advance(400);
    main->UpdateTree();
    main->UpdateTree();
    main->RemoveChildWindow();
    ASSERT_NE(DrawWidget(), nullptr);
    EXPECT_FALSE(dialog->CanTakeChildWindow(main.get()));
    dialog->AddChildWindow(main);
    ASSERT_EQ(dialog->GetChildWindow(), nullptr);
    EXPECT_EQ(PixelAfterDraw(*main, 50, 50), Blue);  // the draw ends
}

TEST_F(WindowEffectsTest, WithoutTheShadowElementTheWindowOnlyScalesAndVanishesWhenClosed) {
    LoadAppSettings(
        R"(<Effects><gui_effect id="show_window_effect" begin_scale="0 0" time="100"/></Effects>)");
    boost::intrusive_ptr<brio::gui::CWindow> dialog = Dialog();
    main->AddChildWindow(dialog);
    EXPECT_EQ(dialog->GetEffects().size(), 1u);
    EXPECT_EQ(dialog->GetColor(), brio::graphics::Color());
    Advance(50);
    main->UpdateTree();
    EXPECT_EQ(dialog->GetOffset(), Vector<float>(48, 48));
    EXPECT_EQ(Behind(), 255);
    main->RemoveChildWindow();
    EXPECT_EQ(DrawWidget(), nullptr);
    EXPECT_EQ(PixelAfterDraw(*main, 50, 50), White);
}

TEST_F(WindowEffectsTest, EffectsAreRegisteredAndAMissingShadowColourDarkensNothing) {
    LoadAppSettings(R"(<Effects><gui_effect id="shadow_window_effect"/></Effects>)");
    EXPECT_NE(dynamic_cast<CWindowShowEffect*>(brio::gui::CreateEffect(L"show_window_effect").get()),
              nullptr);
    EXPECT_NE(dynamic_cast<CWindowHideEffect*>(brio::gui::CreateEffect(L"hide_window_effect").get()),
              nullptr);
    main->AddEffect(new CWindowShadowEffect());
    EXPECT_EQ(Behind(), 255);
}

}  // namespace
}  // namespace tarn
