// The preview light's window: making, keeping and removing the main window's light by kind, the
// circles and colour typed or slid, and Cancel putting back what the window opened with.
#include "editors/brick/light_window.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/gui/combo_box_widget.h"
#include "engine/gui/edit_widget.h"
#include "engine/gui/slider_widget.h"
#include "game/world/brick_template_renderer_widget.h"
#include "support/stepped_modal_loop.h"
#include "tests/editors/brick/number_box_cases.h"
#include "tests/engine/gui/gui_content.h"

namespace tarn::be {
namespace {

using brio::graphics::Color;
using brio::misc::Vector;
using namespace brio::gui::test_content;

const char* const Templates = R"(<GUITemplates>
    <combobox_template id="drop" image="blue" font="small" button_template="drop_button" list_template="drop_list"/>
    <button_template id="drop_button" image="button"/>
    <list_template id="drop_list" image="magenta" font="small" list_height="3"/>
    <edit_template id="field" image="navy" cursor_image="white" font="small" max_chars="8"/>
    <slider_template id="slide" image="grey" thumb_image="red"/>
  </GUITemplates>)";

const char* const Window = R"(<window id="brick_template_editor_light_window" width="128" height="96">
    <combobox_widget id="light_type_combobox" combobox_template="drop" width="60" height="10">
      <line text="a"/><line text="b"/><line text="c"/></combobox_widget>
    <image_widget id="light_type_label" image="white"/>
    <image_widget id="light_panel" image="white"/>
    <image_widget id="other" image="white"/>
    <edit_widget id="light_big_radius_edit" edit_template="field" text="40" width="40" height="10"/>
    <edit_widget id="light_small_radius_edit" edit_template="field" text="10" width="40" height="10"/>
    <edit_widget id="light_color_alpha_edit" edit_template="field" width="40" height="10"/>
    <edit_widget id="light_color_red_edit" edit_template="field" width="40" height="10"/>
    <edit_widget id="light_color_green_edit" edit_template="field" width="40" height="10"/>
    <edit_widget id="light_color_blue_edit" edit_template="field" width="40" height="10"/>
    <slider_widget id="light_color_alpha_slider" slider_template="slide" width="40"/>
    <slider_widget id="light_color_red_slider" slider_template="slide" width="40"/>
    <slider_widget id="light_color_green_slider" slider_template="slide" width="40"/>
    <slider_widget id="light_color_blue_slider" slider_template="slide" width="40"/>
    <button_widget id="ok_button" width="10" height="10"/>
    <button_widget id="cancel_button" width="10" height="10"/>
  </window>)";

class LightWindowTest : public GuiContent {
protected:
    void SetUp() override {
        GuiContent::SetUp();
        const std::string range =
            std::string("<?xml version=\"1.0\"?><GUI>") + test::NumberRangeWindow + "</GUI>";
        ASSERT_TRUE(app.GetSettings().ParseXml(range.data(), range.size()));
        app.SetSystemIntegration(&loop);
        templates = Parse(Templates);
        description = Parse(Window);
        preview->SetOffset(20, 10);
        preview->SetSize(80, 40);
        marker->SetSize(8, 6);
    }
    boost::intrusive_ptr<CLightWindow> Open() {
        boost::intrusive_ptr<CLightWindow> window(new CLightWindow(light, lights, kind, preview, marker));
        window->Load(description->GetFirstChild(), templates->GetFirstChild());
        return window;
    }
    template <class T>
    static T* Child(CLightWindow& window, const wchar_t* id) {
        return dynamic_cast<T*>(window.GetWidget(id, false).get());
    }
    static void Choose(CLightWindow& window, int line) {
        Child<brio::gui::CComboBoxWidget>(window, L"light_type_combobox")->SelectLine(line, true);
    }
    static void Type(CLightWindow& window, const wchar_t* id, const wchar_t* text) {
        auto* edit = Child<brio::gui::CEditWidget>(window, id);
        edit->SetText(text);
        window.OnChildAction(L"lost_focus", edit);
    }
    static bool Hidden(CLightWindow& window, const wchar_t* id) {
        return (Child<brio::gui::CWidget>(window, id)->GetFlags() & brio::gui::FlagHidden) != 0;
    }
    int Run(const boost::intrusive_ptr<CLightWindow>& window, std::function<void()> step) {
        loop.steps = {step};
        return opener->DoModal(window);
    }
    /// The main window's light as it was made: kind 2, red, at (5, 6), circles 12 and 30.
    void GiveLight() {
        light = new CPointLight();
        light->SetColor({200, 10, 20, 255});
        light->SetPos(5, 6);
        light->SetCircles(12, 30);
        lights = {light.get()};
        kind = 2;
        preview->SetEffectRenderArgs(lights);
    }

    brio::test::SteppedModalLoop loop;  // outlives the application, which shuts it down
    brio::core::CApplication app;
    boost::intrusive_ptr<brio::gui::CWindow> opener{new brio::gui::CWindow()};
    std::unique_ptr<brio::core::CSettings> templates, description;
    boost::intrusive_ptr<CPointLight> light;
    std::vector<const CLight*> lights;
    int kind = 0;
    boost::intrusive_ptr<CBrickTemplateRendererWidget> preview{new CBrickTemplateRendererWidget()};
    boost::intrusive_ptr<brio::gui::CWidget> marker{new brio::gui::CWidget()};
};

TEST_F(LightWindowTest, AKindMakesAWhiteLightFromTheTypedCirclesAndKindZeroRemovesIt) {
    const auto window = Open();
    EXPECT_TRUE(Hidden(*window, L"light_panel"));
    EXPECT_FALSE(Hidden(*window, L"light_type_label"));
    EXPECT_FALSE(Hidden(*window, L"other"));
    Choose(*window, 1);
    ASSERT_TRUE(light);
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(light->GetColor(), Color(255, 255, 255, 255));
    EXPECT_EQ(light->GetPos(), Vector<float>(20, 10));  // a quarter of the preview
    EXPECT_EQ(light->GetInnerCircle(), 10.0f);
    EXPECT_EQ(light->GetOuterCircle(), 40.0f);
    EXPECT_EQ(marker->GetOffset(), Vector<float>(20 + 20 - 4, 10 + 10 - 3));
    EXPECT_EQ(lights, std::vector<const CLight*>{light.get()});
    EXPECT_EQ(preview->GetEffectRenderArgs(), lights);
    EXPECT_FALSE(Hidden(*window, L"light_panel"));

    Choose(*window, 0);
    EXPECT_FALSE(light);
    EXPECT_TRUE(lights.empty());
    EXPECT_TRUE(preview->GetEffectRenderArgs().empty());
    EXPECT_TRUE(Hidden(*window, L"light_panel"));
    EXPECT_EQ(Run(window, [&] { window->OnOk(); }), 1);
}

TEST_F(LightWindowTest, TheBoxesTakeNumbersInTheirRangesAndRefuseTheOthersNamingTheRange) {
    GiveLight();
    const auto window = Open();
    using Get = std::function<double()>;
    const Get small = [&] { return light->GetInnerCircle(); };
    const Get big = [&] { return light->GetOuterCircle(); };
    const Get red = [&] { return light->GetColor().r; };
    const Get green = [&] { return light->GetColor().g; };
    const Get blue = [&] { return light->GetColor().b; };
    const Get alpha = [&] { return light->GetColor().a; };
    const test::NumberBoxCase<Get> cases[] = {
        {L"light_small_radius_edit", L"12.00", small, 12, L"12.00", nullptr},  // as it was
        {L"light_small_radius_edit", L"50", small, 12, L"12.00", L"0 to 30"},  // not above the big circle
        {L"light_small_radius_edit", L"-1", small, 12, L"12.00", L"0 to 30"},
        {L"light_small_radius_edit", L"20", small, 20, L"20.00", nullptr},
        {L"light_big_radius_edit", L"5", big, 30, L"30.00", L"20 to 10000"},  // not below the small one
        {L"light_big_radius_edit", L"1e39", big, 30, L"30.00", L"20 to 10000"},
        {L"light_big_radius_edit", L"40.5", big, 40.5, L"40.50", nullptr},
        {L"light_color_green_edit", L"300", green, 10, L"10", L"0 to 255"},
        {L"light_color_blue_edit", L"blue", blue, 20, L"20", L"0 to 255"},
        {L"light_color_alpha_edit", L"1.5", alpha, 255, L"255", L"0 to 255"},
        {L"light_color_red_edit", L"7", red, 7, L"7", nullptr},
    };
    std::vector<std::wstring> named;
    loop.steps = {test::NoteRefusal(*window, named)};
    for (const auto& c : cases) {
        SCOPED_TRACE(brio::misc::WideToUtf8(std::wstring(c.box) + L" " + c.typed));
        named.clear();
        Type(*window, c.box, c.typed);
        EXPECT_FLOAT_EQ(c.get(), c.kept);
        EXPECT_EQ(Child<brio::gui::CEditWidget>(*window, c.box)->GetText(), c.shown);
        EXPECT_EQ(named, test::Refusals(c.refusal));
    }
    EXPECT_EQ(light->GetColor(), Color(7, 10, 20, 255));
    Child<brio::gui::CSliderWidget>(*window, L"light_color_red_slider")->SetValue(0.5f, true);
    EXPECT_EQ(light->GetColor(), Color(127, 10, 20, 255));
    EXPECT_EQ(Child<brio::gui::CEditWidget>(*window, L"light_color_red_edit")->GetText(), L"127");

    // Enter applies the focused edit at once; over its refusal it goes to the message, and the edit,
    // still focused, is not applied (and refused) again.
    auto* alphaEdit = Child<brio::gui::CEditWidget>(*window, L"light_color_alpha_edit");
    window->SetChildFocused(alphaEdit);
    alphaEdit->SetText(L"99");
    window->OnKeyDown(13, 0, 0, false);
    EXPECT_EQ(light->GetColor().a, 99);
    alphaEdit->SetText(L"999");
    int messages = 0;
    loop.steps = {[&] {
        if (++messages == 1) window->OnKeyDown(13, 0, 0, false);
        if (const auto message = window->GetChildWindow()) message->EndModal(1);
    }};
    window->OnKeyDown(13, 0, 0, false);
    EXPECT_EQ(messages, 1);
    EXPECT_EQ(light->GetColor().a, 99);
    EXPECT_EQ(alphaEdit->GetText(), L"99");
}

TEST_F(LightWindowTest, KeptPastItsRunTheWindowChangesNothingMore) {
    GiveLight();
    const auto window = Open();
    EXPECT_EQ(Run(window, [&] { window->OnOk(); }), 1);
    // What it edits may have gone with its owner by now: keys and events touch none of it.
    kind = 5;
    EXPECT_FALSE(window->OnKeyDown(27, 0, 0, false));
    window->OnChildAction(L"pressed", window->GetWidget(L"cancel_button", true).get());
    Choose(*window, 0);
    EXPECT_EQ(kind, 5);
    EXPECT_TRUE(light);
    // Opened again by anyone, it stays inert, and no second run starts.
    const boost::intrusive_ptr<brio::gui::CWindow> other(new brio::gui::CWindow());
    other->AddChildWindow(window);
    EXPECT_TRUE(window->IsClosed());
    window->OnChildAction(L"pressed", window->GetWidget(L"cancel_button", true).get());
    EXPECT_FALSE(window->OnKeyDown(27, 0, 0, false));
    Choose(*window, 0);
    EXPECT_EQ(kind, 5);
    EXPECT_TRUE(light);
    EXPECT_EQ(other->DoModal(window), 0);
}

TEST_F(LightWindowTest, CancelPutsBackTheLightAndKindItOpenedWith) {
    struct Case {
        const char* name;
        std::function<void(CLightWindow&)> change;
    };
    const Case cases[] = {
        {"colour", [](CLightWindow& w) { Type(w, L"light_color_red_edit", L"3"); }},
        {"removed", [](CLightWindow& w) { Choose(w, 0); }},
        {"removed and made again",
         [](CLightWindow& w) {
             Choose(w, 0);
             Choose(w, 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GiveLight();
        const auto window = Open();
        c.change(*window);
        EXPECT_EQ(Run(window, [&] { window->OnKeyDown(27, 0, 0, false); }), 0);
        ASSERT_TRUE(light);
        EXPECT_EQ(kind, 2);
        EXPECT_EQ(light->GetColor(), Color(200, 10, 20, 255));
        EXPECT_EQ(light->GetPos(), Vector<float>(5, 6));
        EXPECT_EQ(light->GetInnerCircle(), 12.0f);
        EXPECT_EQ(light->GetOuterCircle(), 30.0f);
        EXPECT_EQ(lights, std::vector<const CLight*>{light.get()});
        EXPECT_EQ(preview->GetEffectRenderArgs(), lights);
    }

    // Opened without a light: a light made meanwhile goes again.
    light.reset();
    lights.clear();
    kind = 0;
    const auto window = Open();
    Choose(*window, 2);
    EXPECT_EQ(Run(window, [&] { window->Cancel(); }), 0);
    EXPECT_FALSE(light);
    EXPECT_EQ(kind, 0);
    EXPECT_TRUE(preview->GetEffectRenderArgs().empty());
}

}  // namespace
}  // namespace tarn::be
