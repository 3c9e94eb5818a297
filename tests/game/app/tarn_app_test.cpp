// The game application on a small content folder: its timer tree, the pace of its loop, the reload
// of changed property files, the developer keys and the minimum loading time.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/core/settings.h"
#include "engine/core/system_integration.h"
#include "engine/core/timer.h"
#include "game/app/tarn_app.h"
#include "platform/events.h"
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

TEST_F(TarnAppTest, TheTickAllowsAtMostFiftyOneUpdatesASecond) {
    auto app = Make(false);
    int updates = 0;
    const auto until = std::chrono::steady_clock::now() + 1s;
    while (std::chrono::steady_clock::now() < until) {
        app->Update();
        ++updates;
    }
    EXPECT_LE(updates, 51);
    EXPECT_GE(updates, 1);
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

}  // namespace
}  // namespace tarn
