// Windows loaded from a description in a content folder of the test's own (pictures, a font, strings,
// the GUI and its templates): drawn on the OpenGL device, clicked, dragged and run modally, with their
// script table in a script state; and the label and button on their own.
#include "engine/gui/window.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/resource_manager.h"
#include "engine/core/settings.h"
#include "engine/core/system_integration.h"
#include "engine/core/timer.h"
#include "engine/graphics/renderer.h"
#include "engine/gui/button_widget.h"
#include "engine/gui/effect_factory.h"
#include "engine/gui/gui_description.h"
#include "engine/gui/image_widget.h"
#include "engine/gui/label_widget.h"
#include "engine/gui/widget_factory.h"
#include "engine/lua/lua.h"
#include "engine/misc/string_table.h"
#include "platform/fake/window_system.h"
#include "support/gl_window.h"
#include "support/log_service.h"
#include "support/stepped_modal_loop.h"
#include "support/temp_dir.h"
#include "tests/engine/graphics/image_codec_test_files.h"
#include "tests/engine/gui/widget_content.h"

namespace brio::gui {
namespace {

using misc::Vector;
using B = CBaseWidget;

constexpr std::uint32_t Blue = 0x0000FF, Red = 0xFF0000, Green = 0x00FF00, Yellow = 0xFFFF00, Cyan = 0x00FFFF,
                        Grey = 0x808080, White = 0xFFFFFF;

void WriteTga(const std::filesystem::path& path, int width, int height,
              const std::function<std::uint32_t(int)>& at) {
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pixels.push_back(0xFF000000u | at(x));
    codec_test::WriteFile(path.string(), codec_test::MakeTga(width, height, pixels));
}

/// Records the windows its effects were started on.
std::vector<std::wstring> g_Started;
struct StartRecorder : CEffect {
    explicit StartRecorder(const wchar_t* name) : name(name) {}
    void InitWidget(CBaseWidget& w) override { g_Started.push_back(name + w.GetId()); }
    std::wstring name;
};

/// The content folder, the device, the resources, a script state "gui_test" and the loaded GUI.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        log.Clear();
        g_Started.clear();
        lua::CLua::SetMessageBoxFunction(nullptr);
        lua::CLua::SetReportSink([this](const std::string& text) { reports += text + "\n"; });
        graphics::CImage::SetTimeManager(&time);
        RegisterWidgetTypes();
        GetEffectFactory().Register(L"test_show",
                                    [] { return static_cast<CEffect*>(new StartRecorder(L"show ")); });
        GetEffectFactory().Register(L"test_hide",
                                    [] { return static_cast<CEffect*>(new StartRecorder(L"hide ")); });

        previous = std::filesystem::current_path();
        std::filesystem::current_path(dir.Path());
        WriteTga("back.tga", 64, 48, [](int) { return Blue; });
        WriteTga("pic.tga", 8, 8, [](int) { return Red; });
        const std::uint32_t states[] = {Green, Yellow, Cyan, Grey};
        WriteTga("button.tga", 64, 8, [&](int x) { return states[x / 16]; });
        WriteTga("glyphs.tga", 8, 8, [](int) { return White; });
        Write("small.xml", R"(<?xml version="1.0"?><data><Font PixHeight="8" Space="3"/>
            <Char Code="a" Rect="0 0 4 7" Width="5"/><Char Code="b" Rect="4 0 8 7" Width="5"/></data>)");
        Write("strings.xml",
              R"(<?xml version="1.0" encoding="UTF-8"?><strings><string id="12">ab</string></strings>)");
        Write("gui.xml", R"(<?xml version="1.0"?>
            <GUI><menus>
              <window id="main" window_template="dialog" x="10" y="20" show_effect="test_show">
                <image_widget id="pic" image="pic" x="4" y="4" tool_tip_text="$12"/>
                <label_widget id="caption" font="small" text="$12" x="4" y="20"/>
                <button_widget id="ok" button_template="push" x="30" y="30"/>
              </window>
              <window id="sized" window_template="dialog" x="20" y="10" width="40" height="30"/>
              <window id="bad" window_template="missing" lua="nope" x="oops">
                <label_widget id="l" font="no_font"/><strange_widget id="s"/>
              </window>
            </menus></GUI>)");
        Write("templates.xml", R"(<?xml version="1.0"?>
            <GUITemplates>
              <window_template id="dialog" lua="gui_test" lua_table="menu" image="back" hide_effect="test_hide"
                               tool_tip_font="small" tool_tip_image="pic"/>
              <button_template id="push" image="button" press_sound="click"/>
            </GUITemplates>)");
        misc::CStringTable::Instance().SetFileName(dir.File("strings.xml"));
        ASSERT_TRUE(settings.LoadXml(dir.File("gui.xml")));
        ASSERT_TRUE(settings.LoadXml(dir.File("templates.xml")));

        ASSERT_TRUE(window.IsOpen()) << SDL_GetError();
        renderer = std::make_unique<graphics::CRenderer>(&window);
        resources = std::make_unique<core::CResourceManager>();
        resources->SetRenderer(renderer.get());
        ASSERT_TRUE(renderer->InitWindow(false, true, 128, 96));
        renderer->SetSourceResolution(128, 96);
        core::CSettings list;
        const std::string xml = R"(<?xml version="1.0"?><R><image id="back" file="back.tga"/>
            <image id="pic" file="pic.tga"/><image id="button" file="button.tga"/>
            <image id="glyphs" file="glyphs.tga"/><font id="small" file="small.xml" image="glyphs"/></R>)";
        ASSERT_TRUE(list.ParseXml(xml.data(), xml.size()));
        resources->LoadResources(list);
        ASSERT_NE(resources->GetFont(L"small"), nullptr);

        lua.Run(R"(
            menu = {}
            events = {}
            function menu.OnChildAction(w, e, s) events[#events + 1] = e .. " " .. tostring(s) .. " " .. tostring(w) end
            function menu.OnKeyDown(w, key) if key == 66 then error("bad key") end return key == 65 end
            function menu.OnKeyUp(w, key) events[#events + 1] = "key up " .. key return true end
        )");
        main = Load(L"main");
    }
    void TearDown() override {
        main.reset();
        resources.reset();
        renderer.reset();
        misc::CStringTable::Instance().SetFileName(L"");
        graphics::CImage::SetTimeManager(nullptr);
        lua::CLua::SetReportSink({});
        std::filesystem::current_path(previous);
    }

    void Write(const char* name, const char* text) { std::ofstream(dir.Path() / name) << text; }
    boost::intrusive_ptr<CWindow> Load(const std::wstring& id) {
        boost::intrusive_ptr<CWindow> w(new CWindow());
        w->Load(description::FindWindow(settings, id), description::GetTemplates(settings));
        return w;
    }
    std::uint32_t PixelAfterDraw(CBaseWidget& w, int x, int y) {
        return test_content::DrawnPixel(*renderer, w, x, y);
    }
    static void Click(CBaseWindow& w, const Vector<int>& p) { test_content::Click(w, p); }
    std::string Events() {
        lua_State* L = lua.GetLuaState();
        luaL_dostring(L, "return table.concat(events, '; ')");
        std::string text = lua_tostring(L, -1) ? lua_tostring(L, -1) : "";
        lua_pop(L, 1);
        return text;
    }

    test::LogService& log = test::LogService::Instance();
    test::TempDir dir{"gui"};
    std::filesystem::path previous;
    double now = 0;
    core::CTimeManager time{[this] { return now; }};
    core::CSettings settings;
    test::CGlWindow window{128, 96};
    std::unique_ptr<graphics::CRenderer> renderer;
    std::unique_ptr<core::CResourceManager> resources;
    lua::CLua lua{L"gui_test", false};
    std::string reports;
    boost::intrusive_ptr<CWindow> main;
};

TEST_F(WindowTest, LoadedWindowShowsItsPictureLabelAndButton) {
    ASSERT_EQ(main->GetId(), L"main");
    EXPECT_EQ(main->GetOffset(), Vector<float>(10, 20));
    EXPECT_EQ(main->GetSize(), Vector<float>(64, 48));  // the background's
    EXPECT_EQ(main->GetLua(), &lua);
    EXPECT_EQ(main->GetScriptTable(), "menu");
    auto label = boost::dynamic_pointer_cast<CLabelWidget>(main->GetWidget(L"caption", false));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetText(), L"ab");                 // "$12"
    EXPECT_EQ(label->GetSize(), Vector<float>(10, 8));  // two advances of 5
    struct Case {
        int x, y;
        std::uint32_t color;
        const char* what;
    };
    const Case cases[] = {
        {70, 22, Blue, "background"}, {16, 26, Red, "picture"},
        {15, 42, White, "label 'a'"}, {18, 42, Blue, "between the glyphs"},
        {21, 45, White, "label 'b'"}, {45, 53, Green, "button"},
        {9, 22, 0, "outside"},
    };
    for (const Case& c : cases) EXPECT_EQ(PixelAfterDraw(*main, c.x, c.y), c.color) << c.what;
    // A child window draws above the window, also while the window itself is hidden.
    boost::intrusive_ptr<CWindow> hint(new CWindow(graphics::CImage(L"pic"), L"hint"));
    hint->SetOffset(58, 0);
    main->AddChildWindow(hint);
    EXPECT_EQ(PixelAfterDraw(*main, 70, 22), Red);
    main->AddFlags(FlagHidden);
    EXPECT_EQ(PixelAfterDraw(*main, 70, 22), Red);
    EXPECT_EQ(PixelAfterDraw(*main, 60, 40), 0u);  // the window's own background is not drawn
}

TEST_F(WindowTest, TheTemplatesPictureCoversTheWindowAlsoAsAChildWindow) {
    struct Case {
        int x, y;
        std::uint32_t color;
        const char* what;
    };
    // main: the picture's 64 x 48 at (10, 20).
    const Case own[] = {{73, 67, Blue, "last pixel"}, {76, 30, 0, "right of it"}, {30, 69, 0, "below it"}};
    for (const Case& c : own) EXPECT_EQ(PixelAfterDraw(*main, c.x, c.y), c.color) << c.what;
    // A child window of 40 x 30 at (20, 10) in main, the picture stretched over it.
    boost::intrusive_ptr<CWindow> sized = Load(L"sized");
    EXPECT_EQ(sized->GetSize(), Vector<float>(40, 30));
    main->AddChildWindow(sized);
    main->AddFlags(FlagHidden);
    const Case child[] = {{30, 30, Blue, "first pixel"}, {69, 59, Blue, "last pixel"},
                          {72, 40, 0, "right of it"},    {40, 62, 0, "below it"}};
    for (const Case& c : child) EXPECT_EQ(PixelAfterDraw(*main, c.x, c.y), c.color) << c.what;
}

TEST_F(WindowTest, ButtonClickReachesTheScriptAndEffectsStartOnOpenAndClose) {
    main->OnOpen();
    EXPECT_EQ(g_Started, (std::vector<std::wstring>{L"show main"}));
    Click(*main, {35, 34});
    EXPECT_EQ(Events(), "pressed nil nil");  // the window and the button are nil until brio.gui is bound
    Click(*main, {5, 40});                   // not on the button
    EXPECT_EQ(Events(), "pressed nil nil");
    EXPECT_TRUE(main->OnClose());
    EXPECT_EQ(g_Started, (std::vector<std::wstring>{L"show main", L"hide main"}));
    EXPECT_EQ(reports, "");
}

TEST_F(WindowTest, ScriptHandlersAnswerFirstAndAFailingOneFallsBackToTheRouting) {
    EXPECT_TRUE(main->OnKeyDown(65, 0, 0, false));   // the script answers true
    EXPECT_FALSE(main->OnKeyDown(67, 0, 0, false));  // false: the routing, which nobody takes
    EXPECT_EQ(reports, "");
    EXPECT_FALSE(main->OnKeyDown(66, 0, 0, false));
    EXPECT_NE(reports.find("bad key"), std::string::npos);
    Click(*main, {35, 34});  // the window keeps working
    EXPECT_EQ(Events(), "pressed nil nil");
}

TEST_F(WindowTest, ButtonStatesUnderSyntheticInput) {
    auto button = boost::dynamic_pointer_cast<CButtonWidget>(main->GetWidget(L"ok", false));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetSize(), Vector<float>(16, 8));
    struct Step {
        std::function<void()> input;
        CButtonWidget::States state;
        std::uint32_t color;
        const char* what;
    };
    auto move = [&](int x, int y) {
        for (bool broadcast : {false, true}) main->OnMouseMove({x, y}, 0, broadcast);
    };
    const Step steps[] = {
        {[&] { move(35, 34); }, CButtonWidget::StateOver, Yellow, "over"},
        {[&] {
             for (bool b : {false, true}) main->OnMouseDown({35, 34}, B::LeftButton, 0, b);
         },
         CButtonWidget::StatePressed, Cyan, "pressed"},
        {[&] { move(5, 5); }, CButtonWidget::StateNormal, Green, "pressed, pointer away"},
        {[&] { move(36, 35); }, CButtonWidget::StatePressed, Cyan, "pressed, pointer back"},
        {[&] {
             for (bool b : {false, true}) main->OnMouseUp({36, 35}, B::LeftButton, 0, b);
         },
         CButtonWidget::StateOver, Yellow, "released on it"},
        {[&] { move(5, 5); }, CButtonWidget::StateNormal, Green, "left"},
        {[&] { button->DisableButton(true); }, CButtonWidget::StateDisabled, Grey, "disabled"},
        {[&] {
             move(35, 34);
             Click(*main, {35, 34});
         },
         CButtonWidget::StateDisabled, Grey, "disabled, clicked"},
        {[&] { button->DisableButton(false); }, CButtonWidget::StateNormal, Green, "enabled"},
    };
    for (const Step& s : steps) {
        s.input();
        EXPECT_EQ(button->GetButtonState(), s.state) << s.what;
        EXPECT_EQ(PixelAfterDraw(*main, 45, 53), s.color) << s.what;
    }
    EXPECT_EQ(Events(), "pressed nil nil");  // only the one release on the enabled button
}

TEST_F(WindowTest, ImageStretchModesAndButtonCrossFade) {
    CImageWidget pic(L"pic", L"", 0, 0);
    EXPECT_EQ(pic.GetSize(), Vector<float>(8, 8));
    EXPECT_TRUE(pic.GetFlags() & FlagDisabled);  // takes no input
    pic.SetOffset(0, 60);
    struct Case {
        int mode;
        Vector<float> size;
        int x, y;
        std::uint32_t color;
    };
    const Case cases[] = {
        {0, {16, 16}, 15, 75, Red},                            // stretched over the widget
        {2, {16, 16}, 2, 62, 0},                               // centred at natural size: 4 .. 12
        {2, {16, 16}, 6, 66, Red},  {2, {4, 16}, 2, 67, Red},  // too wide: halved, 6 .. 10 down
        {2, {4, 16}, 2, 64, 0},
    };
    for (const Case& c : cases) {
        pic.SetStretchMode(c.mode);
        pic.SetSize(c.size.x, c.size.y);
        EXPECT_EQ(PixelAfterDraw(pic, c.x, c.y), c.color) << c.mode << " at " << c.x << "," << c.y;
    }

    auto button = boost::dynamic_pointer_cast<CButtonWidget>(main->GetWidget(L"ok", false));
    ASSERT_NE(button, nullptr);
    button->SetFadeTime(100);
    main->OnMouseMove({35, 34}, 0, false);
    EXPECT_EQ(PixelAfterDraw(*main, 45, 53), Green);  // the over picture fades in over the normal one
    now += 50;
    time.Update();
    const std::uint32_t half = PixelAfterDraw(*main, 45, 53);
    EXPECT_NEAR(static_cast<int>(half >> 16), 128, 4);
    EXPECT_EQ(half & 0xFFFF, 0xFF00u);
    now += 60;
    time.Update();
    EXPECT_EQ(PixelAfterDraw(*main, 45, 53), Yellow);
}

TEST_F(WindowTest, ToolTipShowsAfterTheRestAndGoesWithTheNextInput) {
    auto rest = [&](float ms) {
        now += ms;
        time.Update();
        main->UpdateTree();
    };
    struct Case {
        const char* what;
        std::function<void()> input;  // after a rest of 500 ms on the picture
    };
    const Case dismissals[] = {
        {"move", [&] { main->OnMouseMove({7, 7}, 0, false); }},
        {"press", [&] { main->OnMouseDown({7, 7}, B::RightButton, 0, false); }},
        {"key", [&] { main->OnKeyDown(65, 0, 0, false); }},
        {"character", [&] { main->OnChar(L'x', 0, 0, false); }},
    };
    for (const Case& c : dismissals) {
        main->OnMouseMove({6, 6}, 0, false);  // on the picture, whose tip is string 12
        rest(499);
        EXPECT_EQ(main->GetShownToolTip(), nullptr) << c.what;
        EXPECT_EQ(PixelAfterDraw(*main, 29, 57), Blue) << c.what;  // the window's background
        rest(1);
        ASSERT_NE(main->GetShownToolTip(), nullptr) << c.what;
        EXPECT_EQ(main->GetShownToolTip()->GetText(), L"ab");
        EXPECT_EQ(main->GetShownToolTip()->GetOffset(), Vector<float>(8, 28));  // 20 below the pointer
        EXPECT_EQ(PixelAfterDraw(*main, 29, 57), Red) << c.what;  // the tip's back picture
        c.input();
        EXPECT_EQ(main->GetShownToolTip(), nullptr) << c.what;
        rest(600);
        EXPECT_EQ(main->GetShownToolTip() != nullptr, std::string(c.what) == "move") << c.what;
        main->OnMouseMove({40, 5}, 0, false);
    }
    // A widget without a tip shows none.
    rest(1000);
    EXPECT_EQ(main->GetShownToolTip(), nullptr);
}

TEST_F(WindowTest, MoveableWindowFollowsALeftDragOnAFreePlace) {
    for (bool broadcast : {false, true}) main->OnMouseDown({60, 2}, B::LeftButton, 0, broadcast);
    main->OnMouseMove({70, 12}, 0, false);  // in window coordinates: the window moves by (10, 10)
    EXPECT_EQ(main->GetOffset(), Vector<float>(20, 30));
    main->OnMouseMove({65, 2}, 0, false);
    EXPECT_EQ(main->GetOffset(), Vector<float>(25, 30));
    main->OnMouseUp({65, 2}, B::LeftButton, 0, false);
    main->OnMouseMove({0, 0}, 0, false);
    EXPECT_EQ(main->GetOffset(), Vector<float>(25, 30));
    main->SetCanDrag(false);
    main->OnMouseDown({60, 2}, B::LeftButton, 0, false);
    main->OnMouseMove({70, 12}, 0, false);
    EXPECT_EQ(main->GetOffset(), Vector<float>(25, 30));
}

TEST_F(WindowTest, BadDescriptionsAreLoggedAndTheWindowStillLoads) {
    const boost::intrusive_ptr<CWindow> bad = Load(L"bad");
    EXPECT_EQ(bad->GetId(), L"bad");
    EXPECT_EQ(bad->GetLua(), nullptr);
    EXPECT_EQ(bad->GetChildren().size(), 1u);  // the label; the unknown type is skipped
    EXPECT_TRUE(log.HasRecord(L"gui", core::Warning, L"no window_template \"missing\""));
    EXPECT_TRUE(log.HasRecord(L"gui", core::Warning, L"no script state \"nope\""));
    EXPECT_TRUE(log.HasRecord(L"gui", core::Warning, L"\"x\" is \"oops\""));
    EXPECT_TRUE(log.HasRecord(L"gui", core::Warning, L"no font \"no_font\""));
    EXPECT_TRUE(log.HasRecord(L"gui", core::Warning, L"<strange_widget> id=\"s\": unknown widget type"));
    EXPECT_EQ(description::FindWindow(settings, L"none").GetId(), L"");
}

/// A dialog whose button ends its modal run with 1.
class OkDialog : public CWindow {
public:
    void OnChildAction(const std::wstring& event, CWidget*) override {
        if (event == L"pressed") EndModal(1);
    }
};

TEST_F(WindowTest, ModalChildWindowTakesTheInputUntilItEnds) {
    platform::CFakeWindowSystem fake;
    platform::ScopedWindowSystem scope{fake};
    test::SteppedModalLoop loop;
    core::CApplication app;
    app.SetSystemIntegration(&loop);

    boost::intrusive_ptr<OkDialog> dialog(new OkDialog());
    dialog->Load(description::FindWindow(settings, L"main"), description::GetTemplates(settings));
    dialog->SetScriptTable("");  // its own handler only
    dialog->SetOffset(40, 40);
    std::vector<Vector<float>> seen;
    // The parent's button under the dialog and the parent's script are blocked; the child window
    // updates with its parent; the dialog's button, (35, 34) inside it at (40, 40), ends the run.
    auto blocked = [&] {
        Click(*main, {35, 34});
        main->OnKeyUp(13, 0, 0, false);
    };
    auto update = [&] { main->UpdateTree(); };
    auto ok = [&] { Click(*main, {75, 74}); };
    auto notReached = [&] { seen.push_back({-1, -1}); };
    loop.steps = {blocked, update, ok, notReached};
    EXPECT_EQ(main->DoModal(dialog), 1);
    EXPECT_EQ(loop.loops, 1);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(Events(), "");
    EXPECT_EQ(main->GetChildWindow(), nullptr);
    EXPECT_EQ(g_Started, (std::vector<std::wstring>{L"show main", L"hide main"}));  // the dialog's effects

    EXPECT_EQ(main->DoModal(nullptr), 0);  // no window: no loop
    EXPECT_EQ(main->DoModal(main), 0);     // its own ancestor: refused, no loop
    EXPECT_EQ(loop.loops, 1);
    EXPECT_EQ(main->GetChildWindow(), nullptr);
    Click(*main, {35, 34});
    main->OnKeyUp(13, 0, 0, false);
    EXPECT_EQ(Events(), "pressed nil nil; key up 13");
}

TEST(Label, ATextPastTheBoundKeepsItsFirstCharacters) {
    // Laid out every frame: a label, a button's caption or a list line takes a bounded text.
    CLabelWidget label;
    label.SetText(std::wstring(1u << 20, L'x'));
    EXPECT_EQ(label.GetText(), std::wstring(MaxLabelLength, L'x'));
    const CLabelWidget made(nullptr, std::wstring(MaxLabelLength + 1, L'y'), L"", LayerTop, 0);
    EXPECT_EQ(made.GetText().size(), MaxLabelLength);
    const std::wstring fits(MaxLabelLength, L'z');
    label.SetText(fits);
    EXPECT_EQ(label.GetText(), fits);
}

TEST(Label, TextScaleAndJustification) {
    CLabelWidget label(nullptr, L"plain", L"id", 4, 1);
    EXPECT_EQ(label.GetId(), L"id");
    EXPECT_EQ(label.GetLayer(), 4u);
    EXPECT_EQ(label.GetBroadcastMask(), 1);
    EXPECT_EQ(label.GetText(), L"plain");
    EXPECT_EQ(label.GetPreferredSize(), Vector<float>(0, 0));  // no font
    struct Case {
        float scale, stored;
    };
    for (const Case& c : {Case{0, 0.1f}, Case{500, 100}, Case{2.5f, 2.5f}, Case{-3, 0.1f}}) {
        label.SetFontScale(c.scale);
        EXPECT_FLOAT_EQ(label.GetFontScale(), c.stored) << c.scale;
    }
    label.SetJustifications(JustifyRight, JustifyBottom);
    EXPECT_EQ(label.GetTextFlags(), 0x80 | 0x400);
    label.SetJustifications(JustifyCenterH, static_cast<JustificationV>(7));
    EXPECT_EQ(label.GetTextFlags(), 0x40);
    label.SetSize(30, 40);
    label.ResizeToFitText(false);  // only grows
    EXPECT_EQ(label.GetSize(), Vector<float>(30, 40));
    label.ResizeToFitText(true);
    EXPECT_EQ(label.GetSize(), Vector<float>(0, 0));
}

TEST(Button, LabelTextColoursAndStatesWithoutInput) {
    boost::intrusive_ptr<CLabelWidget> label(new CLabelWidget(nullptr, L"", L"", 0, 0));
    CButtonWidget button(graphics::CImage(), label, L"b", 0, 1);
    EXPECT_EQ(button.GetBroadcastMask(), 1 | 8 | 64);
    EXPECT_EQ(label->GetParent(), &button);
    button.SetText(L"Go");
    EXPECT_EQ(label->GetText(), L"Go");
    button.SetLabelColor(CButtonWidget::StateDisabled, graphics::Color(1, 2, 3));
    button.SetLabelColor(static_cast<CButtonWidget::States>(9), graphics::Color(9, 9, 9));  // ignored
    button.DisableButton(true);
    EXPECT_EQ(button.GetButtonState(), CButtonWidget::StateDisabled);
    EXPECT_EQ(label->GetColor(), graphics::Color(1, 2, 3));
    button.DisableButton(false);
    EXPECT_EQ(button.GetButtonState(), CButtonWidget::StateNormal);
    EXPECT_EQ(label->GetColor(), graphics::Color());
    CButtonWidget bare(graphics::CImage(), nullptr, L"", 0, 0);
    bare.SetText(L"nothing");  // no label: nothing happens
    EXPECT_EQ(bare.GetLabel(), nullptr);
}

}  // namespace
}  // namespace brio::gui
