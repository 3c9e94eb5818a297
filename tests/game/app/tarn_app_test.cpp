// The game application on a small content folder: its timer tree, the pace of its loop, the reload
// of changed property files, the developer keys and the minimum loading time.
#include "game/app/tarn_app.h"

#include <gtest/gtest.h>

#include <chrono>
#include <lua.hpp>
#include <string>
#include <thread>

#include "engine/core/resource_manager.h"
#include "engine/core/settings.h"
#include "engine/core/system_integration.h"
#include "engine/core/timer.h"
#include "game/common/game_utils.h"
#include "game/app/load_window.h"
#include "game/app/tarn_app.h"
#include "game/level_data/brick_template_sets.h"
#include "platform/events.h"
#include "platform/fake/window_system.h"
#include "platform/message_box.h"
#include "support/stepped_modal_loop.h"
#include "tests/engine/graphics/image_codec_test_files.h"
#include "tests/game/app/app_fixture.h"

namespace tarn {
namespace {

using namespace std::chrono_literals;

class TarnAppTest : public test::AppFixture {
protected:
    /// An initialised application on the fixture's folder and clock; a free tick advances 20 ms.
    std::unique_ptr<CTarnApp> Make(bool freeTick = true) {
        auto app = std::make_unique<CTarnApp>([this] { return m_Now.load(); });
        if (freeTick) app->SetTickWait([this] { m_Now = m_Now + 20.0; });
        app->SetSystemIntegration(&m_Window);
        EXPECT_TRUE(app->Init());
        return app;
    }

    brio::core::CStandaloneApplication m_Window{false, true};
};

TEST_F(TarnAppTest, BuildsTheNamedTimerTree) {
    auto app = Make();
    brio::core::CTimeManager& time = app->GetTimeManager();
    const struct {
        const wchar_t* id;
        const wchar_t* parent;
    } cases[] = {
        {L"game", L"main"},
        {L"physics", L"game"},
        {L"background_timer", L"game"},
        {L"gameplay_timer", L"game"},
        {L"feedback_timer", L"game"},
        {L"brick_feedback_timer", L"feedback_timer"},
        {L"bonus_main_timer", L"gameplay_timer"},
        {L"level_object_animation_timer", L"gameplay_timer"},
        {L"animation_timer", L"level_object_animation_timer"},
        {L"script_timer", L"level_object_animation_timer"},
        {L"occurrence_timer", L"game"},
        {L"visual_effects_timer", L"game"},
    };
    ASSERT_NE(app->GetMainTimer(), nullptr);
    EXPECT_EQ(app->GetMainTimer()->GetParent(), time.GetRoot());
    EXPECT_EQ(app->GetPhysicsTimer(), time.GetTimer(L"physics"));
    for (const auto& c : cases) {
        brio::core::CTimer* timer = time.GetTimer(c.id);
        ASSERT_NE(timer, nullptr) << c.id;
        ASSERT_NE(timer->GetParent(), nullptr) << c.id;
        EXPECT_EQ(timer->GetParent()->GetId(), c.parent) << c.id;
    }
}

TEST_F(TarnAppTest, PausingTheGameStopsItsTimersButNotMain) {
    auto app = Make();
    brio::core::CTimeManager& time = app->GetTimeManager();
    time.Update();
    time.GetTimer(L"game")->Pause(true);
    m_Now = m_Now + 500.0;
    time.Update();
    EXPECT_FLOAT_EQ(app->GetMainTimer()->GetTime(), 500.0f);
    EXPECT_FLOAT_EQ(time.GetTimer(L"bonus_main_timer")->GetTime(), 0.0f);
    EXPECT_FLOAT_EQ(time.GetTimer(L"script_timer")->GetTime(), 0.0f);
}

// Every update waits for one tick; the tick thread's own pace (one tick a period, ticks collapsing)
// is tick_thread_test's.
TEST_F(TarnAppTest, TheTickAllowsAtMostFiftyOneUpdatesASecond) {
    auto app = std::make_unique<CTarnApp>([this] { return m_Now.load(); });
    int waits = 0;
    app->SetTickWait([&] {
        ++waits;
        m_Now = m_Now + static_cast<double>(CTickThread::Period.count());
    });
    app->SetSystemIntegration(&m_Window);
    ASSERT_TRUE(app->Init());
    const double start = m_Now;
    int updates = 0;
    for (; updates < 1000 && m_Now - start < 1000.0; ++updates) app->Update();
    EXPECT_LE(updates, 51);
    EXPECT_EQ(waits, updates);
}

TEST_F(TarnAppTest, WatchedPropertyFileReplacesOnlyItsGroupWhenWatchingIsOn) {
    for (const bool watch : {true, false}) {
        SCOPED_TRACE(watch);
        Write("properties/gui.xml", "<GUI><window id=\"loading\"/></GUI>");
        WriteGameXml(watch ? "watch_files=\"true\"" : "");
        auto app = Make();
        app->GetSettings().GetChildRef(L"Constants")->AddAttribute(L"mark", L"kept");
        std::this_thread::sleep_for(1100ms);  // a file time the next write certainly changes
        Write("properties/gui.xml", "<GUI><window id=\"edited\"/></GUI>");
        const auto until = std::chrono::steady_clock::now() + (watch ? 10s : 2500ms);
        bool replaced = false;
        while (!replaced && std::chrono::steady_clock::now() < until) {
            app->Update();
            std::this_thread::sleep_for(5ms);
            replaced = app->GetSettings().GetChild(L"GUI").GetChild(L"window").GetValue(L"id") == L"edited";
        }
        EXPECT_EQ(replaced, watch);
        EXPECT_EQ(app->GetSettings().EnumChildren(L"GUI"), 1u);
        EXPECT_EQ(app->GetSettings().GetChild(L"Constants").GetValue(L"mark"), L"kept");
    }
}

TEST_F(TarnAppTest, F11WritesAScreenshotOnlyWithCheats) {
    for (const bool cheats : {false, true}) {
        SCOPED_TRACE(cheats);
        std::filesystem::remove("screenshot1.jpg");
        if (!cheats) Write("game.xml", "<settings company=\"Test Co\" product=\"Tarn\" log=\"false\"/>");
        else WriteGameXml("");
        auto app = Make();
        app->ChangeScreenMode(false, true, 1024, 768);
        app->RenderFrame();
        app->OnWindowMessage(m_Window.GetWindow(), brio::platform::WM_KEYDOWN, brio::platform::VK_F1 + 10, 0);
        EXPECT_EQ(Exists("screenshot1.jpg"), cheats);
    }
}

TEST_F(TarnAppTest, TheMinimumLoadingTimeKeepsTheLoaderWaiting) {
    Write("properties/constants.xml", "<Constants><loading time=\"3000\"/></Constants>");
    auto app = Make();
    std::atomic<bool> done{false};
    std::thread loader([&] {
        app->LoadResources();
        done = true;
    });
    std::this_thread::sleep_for(200ms);
    EXPECT_FALSE(done);  // the clock stands still
    m_Now = m_Now + 2990.0;
    std::this_thread::sleep_for(200ms);
    EXPECT_FALSE(done);
    m_Now = m_Now + 20.0;
    loader.join();
    EXPECT_TRUE(done);
}

TEST_F(TarnAppTest, AWindowThatCannotOpenEndsTheStartWithAMessage) {
    std::vector<std::wstring> boxes;
    brio::platform::SetMessageBoxHandler(
        [&boxes](const std::wstring&, const std::wstring& text) { boxes.push_back(text); });
    brio::platform::CFakeWindowSystem fake;
    fake.failCreate = true;
    brio::platform::ScopedWindowSystem scoped(fake);
    CTarnApp app([this] { return m_Now.load(); });
    app.SetSystemIntegration(&m_Window);
    EXPECT_FALSE(app.Init());
    brio::platform::SetMessageBoxHandler(nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(L"The game window cannot be opened"), std::wstring::npos);
    EXPECT_TRUE(m_Log.HasRecord(L"lua", brio::core::Error, L"cannot be opened"));
}

TEST_F(TarnAppTest, ControlAltRRunsTheMainScriptAgainOnlyWithCheats) {
    Write("scripts/main.lua", "runs = (runs or 0) + 1");
    for (const bool cheats : {true, false}) {
        SCOPED_TRACE(cheats);
        if (cheats) WriteGameXml("");
        else Write("game.xml", "<settings company=\"Test Co\" product=\"Tarn\" log=\"false\"/>");
        auto app = Make();
        brio::platform::CFakeWindowSystem keys;
        brio::platform::ScopedWindowSystem scoped(keys);
        const auto window = m_Window.GetWindow();
        app->OnWindowMessage(window, brio::platform::WM_KEYDOWN, 'R', 0);  // no modifiers
        keys.keysDown[brio::platform::VK_CONTROL] = keys.keysDown[brio::platform::VK_MENU] = true;
        app->OnWindowMessage(window, brio::platform::WM_KEYDOWN, 'R', 0);
        app->GetMainLua()->Run(std::string("runs_seen = runs or 0"));
        lua_State* L = app->GetMainLua()->GetLuaState();
        lua_getglobal(L, "runs_seen");
        EXPECT_EQ(lua_tointeger(L, -1), cheats ? 1 : 0);
        lua_pop(L, 1);
    }
}

TEST_F(TarnAppTest, TheFrameRateCountsTheFramesOfTheLastSecond) {
    codec_test::WriteFile((m_Dir.Path() / "glyphs.tga").string(),
                          codec_test::MakeTga(12, 8, std::vector<std::uint32_t>(96, 0xFFFFFFFFu)));
    Write("small.xml", "<data><Font PixHeight=\"8\" Space=\"3\"/><Char Code=\"1\" Rect=\"0 0 4 7\" Width=\"5\"/></data>");
    for (const bool font : {false, true}) {
        SCOPED_TRACE(font);
        Write("properties/fonts.xml", font ? "<Fonts><image id=\"glyphs\" file=\"glyphs.tga\"/>"
                                             "<font id=\"regular_font\" file=\"small.xml\" image=\"glyphs\"/></Fonts>"
                                           : "<Fonts/>");
        WriteGameXml("show_fps=\"true\"");
        auto app = Make();
        app->ChangeScreenMode(false, true, 1024, 768);
        app->LoadResources();
        for (int i = 0; i < 60; ++i) {  // 1.2 s
            app->Update();
            app->RenderFrame();
        }
        // Without the font "regular_font" nothing is counted or drawn.
        if (font) {
            EXPECT_GE(app->GetFps(), 50);
            EXPECT_LE(app->GetFps(), 52);
        } else {
            EXPECT_EQ(app->GetFps(), 0);
        }
    }
}

TEST_F(TarnAppTest, TheLoadingScreensPicturesAreLoadedOnceAndTheRestByTheLoader) {
    for (const char* name : {"a.tga", "b.tga", "c.tga"})
        codec_test::WriteFile((m_Dir.Path() / name).string(),
                              codec_test::MakeTga(2, 2, std::vector<std::uint32_t>(4, 0xFFFFFFFFu)));
    Write("properties/resources.xml",
          "<Resources><group id=\"load\"><image id=\"a\" file=\"a.tga\"/><image id=\"b\" file=\"b.tga\"/>"
          "</group><group id=\"gui\"><image id=\"c\" file=\"c.tga\"/></group></Resources>");
    auto app = Make();
    const auto* resources = dynamic_cast<const brio::core::CResourceManager*>(app->GetResourceManager());
    ASSERT_NE(resources, nullptr);
    EXPECT_NE(nullptr, resources->GetTexture(L"a"));
    EXPECT_EQ(nullptr, resources->GetTexture(L"c"));
    app->LoadResources();
    EXPECT_NE(nullptr, resources->GetTexture(L"c"));
    EXPECT_TRUE(m_Log.FindRecords(L"core", L"already loaded").empty());
}

TEST_F(TarnAppTest, ALoadingWindowMadeAfterLoadingStartsTheScriptsAgain) {
    Write("scripts/main.lua", "runs = (runs or 0) + 1 update_game = { check_update_try = function(w) "
                              "widget_id = type(w) end }");
    auto app = Make();
    app->StartLoading();
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (app->GetState() != brio::core::StateLoaded && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(5ms);
    ASSERT_EQ(app->GetState(), brio::core::StateLoaded);
    for (int i = 1; i <= 2; ++i) {
        boost::intrusive_ptr<CLoadWindow> window(new CLoadWindow);
        window->UpdateTree();
        window->UpdateTree();
        EXPECT_TRUE(window->GetFlags() & brio::gui::FlagDead);
        lua_State* L = app->GetMainLua()->GetLuaState();
        lua_getglobal(L, "runs");
        EXPECT_EQ(lua_tointeger(L, -1), i);
        lua_getglobal(L, "widget_id");
        EXPECT_STREQ(lua_tostring(L, -1), "userdata");  // update_game.check_update_try gets the widget
        lua_pop(L, 2);
    }
}

TEST_F(TarnAppTest, AShutdownDuringLoadingNeverStartsTheScripts) {
    Write("properties/constants.xml", "<Constants><loading time=\"3000\"/></Constants>");
    Write("scripts/main.lua", "runs = 1");
    auto app = Make();
    boost::intrusive_ptr<CLoadWindow> window(new CLoadWindow);
    window->UpdateTree();  // no branding: loading starts
    window->UpdateTree();
    app->DoShutdown();
    std::this_thread::sleep_for(100ms);  // the loader sees the shutdown and ends
    window->UpdateTree();
    EXPECT_EQ(app->GetState(), brio::core::StateShuttingDown);
    EXPECT_FALSE(window->GetFlags() & brio::gui::FlagDead);
}

TEST_F(TarnAppTest, AModalWindowFromTheGuiIsCentredAndGivesItsResult) {
    Write("properties/gui.xml", "<GUI><window id=\"loading\"/><group><window id=\"dialog\" width=\"200\" "
                                "height=\"100\"/></group></GUI>");
    auto app = Make();
    brio::test::SteppedModalLoop loop;
    app->SetSystemIntegration(&loop);
    boost::intrusive_ptr<brio::gui::CWindow> parent(new brio::gui::CWindow);
    parent->SetSize(600, 400);
    brio::misc::Vector<float> offset;
    loop.steps = {[&] {
        offset = parent->GetChildWindow()->GetOffset();
        parent->GetChildWindow()->EndModal(7);
    }};
    EXPECT_EQ(ModalWindow(L"dialog", parent.get()), 7);
    EXPECT_EQ(offset, (brio::misc::Vector<float>{200, 150}));
    EXPECT_EQ(parent->GetChildWindow(), nullptr);
    // No such description: no modal run at all.
    EXPECT_EQ(ModalWindow(L"missing", parent.get()), 0);
    EXPECT_EQ(loop.loops, 1);
    app->SetSystemIntegration(&m_Window);
}

TEST_F(TarnAppTest, AShutdownInsideAModalRunLeavesTheScriptsToTheWindowsItUnwinds) {
    Write("properties/gui.xml", "<GUI><window id=\"loading\"/><group><window id=\"dialog\" lua=\"main\" "
                                "lua_table=\"dialog\" width=\"200\" height=\"100\"/></group></GUI>");
    auto app = Make();
    ASSERT_TRUE(app->GetMainLua()->Run("dialog = {OnChildAction = function() actions = (actions or 0) + 1 end}"));
    brio::test::SteppedModalLoop loop;
    app->SetSystemIntegration(&loop);
    boost::intrusive_ptr<brio::gui::CWindow> parent(new brio::gui::CWindow);
    parent->SetSize(600, 400);
    boost::intrusive_ptr<brio::gui::CBaseWindow> dialog;
    // The program is closed while the dialog runs: its run ends, and the dialog still answers
    // events while the caller unwinds.
    loop.steps = {[&] {
        dialog = parent->GetChildWindow();
        app->DoShutdown();
        dialog->EndModal(0);
    }};
    ModalWindow(L"dialog", parent.get());
    ASSERT_NE(dialog, nullptr);
    dialog->OnChildAction(L"pressed", nullptr);
    lua_State* L = app->GetMainLua()->GetLuaState();
    lua_getglobal(L, "actions");
    EXPECT_EQ(lua_tointeger(L, -1), 1);
    lua_pop(L, 1);
    app->SetSystemIntegration(&m_Window);
}

TEST_F(TarnAppTest, LoadingTheBrickTemplateSetsTwiceKeepsOneGroup) {
    auto app = Make();
    CBrickTemplateSets::Instance().Load();
    CBrickTemplateSets::Instance().Load();
    EXPECT_EQ(app->GetSettings().EnumChildren(L"TarnSettings"), 1u);
    CBrickTemplateSets::Instance().Clear();
}

}  // namespace
}  // namespace tarn
